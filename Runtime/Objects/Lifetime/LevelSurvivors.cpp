/*
 * Keeps the marked objects as PPtrs and compares them by instance ID, so an entry may outlast its
 * object.
 */
#include "Objects/Lifetime/LevelSurvivors.h"

#include "Core/Process/RuntimeInitializers.h"

#include <algorithm>

namespace
{
// In the order of marking; an object is listed once however often it is marked.
std::vector<PPtr<Object>> s_Survivors;

const RuntimeInitializer s_Initializer(nullptr, ForgetLevelSurvivors);
} // namespace

void DontDestroyOnLoad(const Object* object)
{
    if (object == nullptr)
        return;
    const InstanceID instanceID = object->GetInstanceID();
    const auto listed = [instanceID](PPtr<Object> survivor) { return survivor.GetInstanceID() == instanceID; };
    if (std::none_of(s_Survivors.begin(), s_Survivors.end(), listed))
        s_Survivors.emplace_back(object);
}

std::vector<PPtr<Object>> GetLevelSurvivors()
{
    // Entries of destroyed objects stay until this call removes them. The result is a copy, so
    // marking more objects while walking it does no harm.
    std::erase_if(s_Survivors, [](PPtr<Object> survivor) { return survivor.Get() == nullptr; });
    return s_Survivors;
}

void ForgetLevelSurvivors()
{
    s_Survivors.clear();
}
