/*
 * Holds one process-wide pointer that is neither owned nor locked.
 */
#include "Objects/ScriptingHooks.h"

namespace
{
ScriptingHooks* s_Hooks = nullptr;
}

ScriptingHooks* GetScriptingHooks()
{
    return s_Hooks;
}

void SetScriptingHooks(ScriptingHooks* hooks)
{
    s_Hooks = hooks;
}
