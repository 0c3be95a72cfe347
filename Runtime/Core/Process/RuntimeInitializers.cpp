#include "Core/Process/RuntimeInitializers.h"

#include <vector>

namespace
{
struct FunctionPair
{
    RuntimeFunction initialize;
    RuntimeFunction cleanup;
};

// Made on first use, since other files' static initialisers fill it, and never destroyed, since exit handlers read it.
std::vector<FunctionPair>& GetPairs()
{
    static auto* const s_Pairs = new std::vector<FunctionPair>;
    return *s_Pairs;
}
} // namespace

void RegisterRuntimeInitializeAndCleanup(RuntimeFunction initialize, RuntimeFunction cleanup)
{
    GetPairs().push_back({initialize, cleanup});
}

void ExecuteRuntimeInitializations()
{
    for (std::size_t i = 0; i < GetPairs().size(); ++i)
    {
        if (const RuntimeFunction initialize = GetPairs()[i].initialize)
            initialize();
    }
}

void ExecuteRuntimeCleanups()
{
    for (std::size_t i = GetPairs().size(); i > 0; --i)
    {
        if (const RuntimeFunction cleanup = GetPairs()[i - 1].cleanup)
            cleanup();
    }
}
