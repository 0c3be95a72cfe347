#include "Objects/Lifetime/LevelSurvivors.h"

#include "Core/Process/RuntimeInitializers.h"

namespace
{
std::vector<PPtr<Object>> s_Survivors;

const RuntimeInitializer s_Initializer(nullptr, ForgetLevelSurvivors);
} // namespace

void DontDestroyOnLoad(const Object* object)
{
    s_Survivors.emplace_back(object);
}

std::vector<PPtr<Object>> GetLevelSurvivors()
{
    std::erase_if(s_Survivors, [](PPtr<Object> survivor) { return survivor.Get() == nullptr; });
    return s_Survivors;
}

void ForgetLevelSurvivors()
{
    s_Survivors.clear();
}
