/*
 * Keeps the tables between engine class IDs and managed classes, and transfers the set of script
 * assets. RebuildClassIDToScriptingClass fills both tables in one pass from the type registry. The
 * forward table is indexed by class number and falls back to ancestors; the reverse one is sorted
 * by class pointer and holds exact matches alone. The two lookups just read these tables, so after
 * ClearClassMaps they answer null and ClassID::Undefined until the next rebuild.
 */
#include "Scripting/ScriptingManager.h"

#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"
#include "Scripting/ScriptingTypes.h"

#include <algorithm>

namespace
{
constexpr std::string_view kEngineNamespace = "VeltoEngine";

int ToIndex(ClassID classID)
{
    return static_cast<int>(classID);
}
} // namespace

// The method registry keeps a reference to m_MethodFactory, so the factory must stay declared
// before it: it is then constructed first and destroyed last.
ScriptingManager::ScriptingManager(MemoryLabel label, IScriptingTypeProvider& typeProvider)
    : GlobalGameManager(label), m_MethodRegistry(m_MethodFactory), m_TypeRegistry(typeProvider)
{
}

ScriptingManager::~ScriptingManager()
{
    m_MethodRegistry.InvalidateCache();
}

template <class TransferFunction>
void ScriptingManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Scripts, "m_Scripts");
}

template void ScriptingManager::Transfer(BinaryWriteTransfer&);
template void ScriptingManager::Transfer(BinaryReadTransfer&);
template void ScriptingManager::Transfer(IDRemapTransfer&);
template void ScriptingManager::Transfer(TypeTreeTransfer&);

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    std::vector<ClassID> classIDs;
    FindAllDerivedClasses(ClassID::Object, &classIDs, false);
    int largest = 0;
    for (const ClassID classID : classIDs)
        largest = std::max(largest, ToIndex(classID));
    // The class number is the index, hence one slot more than the largest number: a largest of 3
    // gives slots 0 to 3. Numbers that no class uses stay null.
    m_ClassIDToClass.assign(largest + 1, nullptr);
    m_ClassToClassID.clear();

    MonoClass* objectClass = m_TypeRegistry.GetType(kEngineNamespace, "Object");
    // A managed class counts only when it is the managed Object or derives from it, so an
    // unrelated class that shares an engine class's name is passed over. Without a managed Object
    // nothing matches.
    const auto candidateFor = [&](ClassID classID) -> MonoClass* {
        MonoClass* klass = m_TypeRegistry.GetType(kEngineNamespace, ClassIDToString(classID));
        if (klass == nullptr || objectClass == nullptr)
            return nullptr;
        return klass == objectClass || mono_class_is_subclass_of(klass, objectClass, false) ? klass : nullptr;
    };

    for (const ClassID classID : classIDs)
    {
        MonoClass* own = candidateFor(classID);
        MonoClass* found = own;
        // Climbs until an ancestor has a managed class, trying Object last. If A derives from B
        // and only B has one, A maps to B's class.
        for (ClassID ancestor = classID; found == nullptr && ancestor != ClassID::Object;)
        {
            ancestor = GetBaseClassID(ancestor);
            found = candidateFor(ancestor);
        }
        m_ClassIDToClass[ToIndex(classID)] = found;
        // Inherited matches stay out of the reverse table; otherwise B's managed class could
        // answer with A's ID.
        if (own == nullptr)
            continue;
        // Inserting at the lower bound keeps the vector sorted, which the binary search in
        // ScriptingClassToClassID relies on. If two IDs share a managed class, the later one wins.
        const auto position =
            std::ranges::lower_bound(m_ClassToClassID, own, {}, &std::pair<MonoClass*, ClassID>::first);
        if (position != m_ClassToClassID.end() && position->first == own)
            position->second = classID;
        else
            m_ClassToClassID.insert(position, {own, classID});
    }
}

MonoClass* ScriptingManager::GetScriptingClassByIndex(ClassID classID) const
{
    const int index = ToIndex(classID);
    return index >= 0 && index < static_cast<int>(m_ClassIDToClass.size()) ? m_ClassIDToClass[index] : nullptr;
}

ClassID ScriptingManager::ScriptingClassToClassID(MonoClass* klass) const
{
    const auto position = std::ranges::lower_bound(m_ClassToClassID, klass, {}, &std::pair<MonoClass*, ClassID>::first);
    return position != m_ClassToClassID.end() && position->first == klass ? position->second : ClassID::Undefined;
}

void ScriptingManager::ClearClassMaps()
{
    m_ClassIDToClass.clear();
    m_ClassToClassID.clear();
}

ScriptingManager* GetScriptingManager()
{
    return GetManagerSlot<ScriptingManager>(ManagerSlot::MonoManager);
}
