// Finds methods in the runtime's tables of one class, and makes the records of them. Owned by the scripting manager.
#pragma once

#include "Scripting/ScriptingMethod.h"

#include <memory>
#include <string_view>

class ScriptingMethodFactory
{
public:
    // The first of the class's own methods, in the runtime's order, that has the name and passes the flags.
    MonoMethod* FindMethod(MonoClass* klass, std::string_view name, int flags) const;
    std::unique_ptr<ScriptingMethod> Produce(MonoMethod* method) const;
};
