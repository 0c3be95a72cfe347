/*
 * Fills the manager context, a table of slots with one manager each, from a stored file, from
 * defaults or from the objects now alive. A slot's number gives both its place in the context and
 * its path ID in the file, and the context gives the class that belongs there.
 * PlayerLoadGlobalManagers fills the global slots, then has ValidateGlobalManagers set every slot
 * again from the live objects. LoadManagersFromLoadedObjects also sets them all from the live
 * objects, and makes the ones that are missing. Where a function returns text, an empty one is
 * success.
 */
#include "Player/GlobalManagers.h"

#include "Assets/Files/PersistentManager.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/LoadedObjectLists.h"
#include "Objects/Managers/LevelGameManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Settings/QualitySettings.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr ManagerSlot kPreloadOrder[] = {ManagerSlot::PlayerSettings, ManagerSlot::InputManager,
                                         ManagerSlot::BuildSettings, ManagerSlot::GraphicsSettings,
                                         ManagerSlot::QualitySettings};

int GetNumber(ManagerSlot slot)
{
    return static_cast<int>(slot);
}

// Lists and not views, which clang 14 cannot compile over this standard library, and the builder is built with it too.
std::vector<ManagerSlot> FirstSlots(std::size_t count)
{
    std::vector<ManagerSlot> slots;
    for (std::size_t number = 0; number < count; ++number)
        slots.push_back(static_cast<ManagerSlot>(number));
    return slots;
}

std::vector<Object*> SelectManagers(const std::vector<Object*>& managers, const auto& matches)
{
    std::vector<Object*> selected;
    std::ranges::copy_if(managers, std::back_inserter(selected), matches);
    return selected;
}

// ClassID::Undefined for a slot whose class is not registered.
ClassID GetSlotClass(ManagerSlot slot)
{
    return GetManagerContext().managerClassIDs[GetNumber(slot)];
}

// Null unless the file has a manager of the slot's class in the slot's place.
Object* LoadStoredManager(std::string_view fileName, ManagerSlot slot)
{
    // Path IDs count from 1 and slots from 0, so slot 4 is read from path ID 5. The class test
    // below keeps an object of another class out of the slot.
    Object* manager =
        InstanceIDToObject(GetPersistentManager().InstanceIDForPathAndPathID(fileName, GetNumber(slot) + 1));
    return manager != nullptr && manager->IsDerivedFrom(GetSlotClass(slot)) ? manager : nullptr;
}

Object* CreateDefaultManager(ClassID classID)
{
    Object* manager = CreateObjectFromClassID(classID);
    if (manager != nullptr)
    {
        // The defaults are set before OnLoaded, so that it finds them in place.
        manager->ResetDefaults();
        manager->OnLoaded(LoadMode::Default);
        manager->SetName(ClassIDToString(classID));
    }
    return manager;
}

std::vector<Object*> FindLiveManagers()
{
    std::vector<Object*> managers;
    FindObjectsOfClass(ClassID::GameManager, &managers, true);
    return managers;
}
} // namespace

std::string PreloadGlobalManagers(std::string_view fileName)
{
    for (const ManagerSlot slot : kPreloadOrder)
    {
        // A slot without a registered class is passed over and is not a failure.
        if (GetSlotClass(slot) == ClassID::Undefined)
            continue;
        SetManagerInContext(slot, LoadStoredManager(fileName, slot));
        if (GetManagerPtrFromContext(slot) == nullptr)
            return Format("Could not preload global game manager #%i", GetNumber(slot));
    }
    return {};
}

std::string PlayerLoadGlobalManagers(std::string_view fileName)
{
    for (const ManagerSlot slot : FirstSlots(kGlobalManagerCount))
    {
        // The stored class is asked for before anything is loaded. Where the file has no global
        // manager at that path ID, the slot gets a default one; a stored global manager that does
        // not fit the slot's class is a failure and is not replaced by a default.
        const ClassID storedClass = GetPersistentManager().ClassIDForPathAndPathID(fileName, GetNumber(slot) + 1);
        const bool isStored = ClassDerivesFrom(storedClass, ClassID::GlobalGameManager);
        const bool isRegistered = GetSlotClass(slot) != ClassID::Undefined;
        Object* manager = nullptr;
        if (isRegistered)
            manager = isStored ? LoadStoredManager(fileName, slot) : CreateDefaultManager(GetSlotClass(slot));
        if (isRegistered && manager == nullptr)
            return Format("Could not load global game manager #%i\n", GetNumber(slot));
        SetManagerInContext(slot, manager);
    }

    if (const std::string error = ValidateGlobalManagers(); !error.empty())
        return Format("PlayerLoadGlobalManagers: %s\n", error.c_str());
    GetPersistentManager().ReserveInstanceIDs();
    return {};
}

std::string ValidateGlobalManagers()
{
    const std::vector<Object*> managers = FindLiveManagers();
    std::string error;
    for (const ManagerSlot slot : FirstSlots(kManagerCount))
    {
        const ClassID classID = GetSlotClass(slot);
        const auto matches = SelectManagers(managers, [&](Object* manager) { return manager->IsDerivedFrom(classID); });
        const std::size_t count = matches.size();
        // Only a sole match goes into the slot; none or several leave it null, even if it was
        // filled before.
        SetManagerInContext(slot, count == 1 ? matches.front() : nullptr);
        // Slots from kGlobalManagerCount on may be empty here without an error. For the global
        // ones the faults are joined into one text, so two bad slots are both named.
        if (count != 1 && classID != ClassID::Undefined && slot < static_cast<ManagerSlot>(kGlobalManagerCount))
            error += (count == 0 ? " Missing " : " Too many instances of ") + ClassIDToString(classID);
    }
    return error;
}

void LoadManagersFromLoadedObjects(LoadedObjectLists& lists)
{
    // The loaded managers are awakened before they are put into their slots below.
    lists.AwakeOneList(LoadedObjectLists::List::Managers, LoadMode::LevelLoad);
    lists.ClearList(LoadedObjectLists::List::Managers);

    const std::vector<Object*> managers = FindLiveManagers();
    for (const ManagerSlot slot : FirstSlots(kManagerCount))
    {
        const ClassID classID = GetSlotClass(slot);
        // The class must be the very same here, while ValidateGlobalManagers also accepts derived
        // ones.
        const auto matches =
            SelectManagers(managers, [&](Object* manager) { return manager->GetClassID() == classID; });
        if (matches.size() > 1)
            LogError("Multiple managers are loaded of type: " + ClassIDToString(classID));
        // With several matches the first is used after the error is logged; with none a default is
        // made, so a level that stores no such manager still gets one.
        SetManagerInContext(slot, matches.empty() ? CreateDefaultManager(classID) : matches.front());
    }
}

void DestroyLevelManagers()
{
    // The cast singles out the level managers; a global manager in a slot does not pass it and
    // lives on.
    for (const ManagerSlot slot : FirstSlots(kManagerCount))
        DestroySingleObject(ObjectCast<LevelGameManager>(GetManagerPtrFromContext(slot)));
}

void ApplyQualitySettings()
{
    // Without quality settings nothing is applied.
    if (const QualitySettings* quality = GetQualitySettings())
        quality->ApplySettings();
}
