/*
 * Stores the module span in a constant-initialised static, which no later static initialiser
 * resets.
 */
#include "Scripting/AheadOfTimeCode.h"

namespace
{
std::span<void** const> s_Modules;
}

AheadOfTimeCode::AheadOfTimeCode(std::span<void** const> modules)
{
    s_Modules = modules;
}

std::span<void** const> GetAheadOfTimeModules()
{
    return s_Modules;
}
