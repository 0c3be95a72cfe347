// The engine's record of one managed method, and the lookups that find one by name. Records are made and owned by
// the method registry and live until the next assembly load. Main thread, or a thread attached to the runtime (the
// loading thread reads them as it builds a script asset's method table).
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <string_view>

// Which methods a lookup accepts. They combine with `|`.
enum ScriptingMethodFlags : int
{
    kAnyMethod = 0,
    kInstanceMethodsOnly = 1,
    kStaticMethodsOnly = 2,
    kMethodsWithoutParameters = 4,
    kDoNotSearchBaseClasses = 8,
};

struct ScriptingMethod
{
    MonoMethod* method = nullptr;
    // Whether the signature has a `this`.
    bool isInstance = false;

    const char* GetName() const;
    int GetParameterCount() const;
    // Null without a result, or without parameters.
    MonoClass* GetReturnClass() const;
    MonoClass* GetFirstParameterClass() const;
    bool HasAttribute(MonoClass* attributeClass) const;
    // The method that a call on `object` reaches; null when `object` is null.
    ScriptingMethod* GetOverrideFor(MonoObject* object) const;
};

// Whether the method passes the flags, leaving out kDoNotSearchBaseClasses, which concerns the search.
bool MethodPassesFlags(MonoMethod* method, int flags);

// Through the type registry and the method registry of the scripting manager; null when either finds nothing.
ScriptingMethod* GetScriptingMethodByName(std::string_view nameSpace, std::string_view className,
                                          std::string_view methodName, int flags = kAnyMethod);
ScriptingMethod* GetScriptingMethod(MonoClass* klass, std::string_view methodName, int flags = kAnyMethod);
