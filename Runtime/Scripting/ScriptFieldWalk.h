// The pieces of the script field walk (ScriptFieldTransfer.h) that its files share.
#pragma once

#include "Scripting/CommonScriptingClasses.h"
#include "Scripting/ScriptingTypes.h"

#include <cstdint>

// Below this depth of nesting a class's fields are walked.
inline constexpr int kMaxScriptFieldDepth = 7;

// The walk over the fields that one class declares. Without an instance the fields are only described.
struct ScriptFieldWalk
{
    MonoObject* instance;
    MonoClass* klass;
    bool serializePrivate;
    const CommonScriptingClasses& common;
    int depth;
};

bool HasSerializePrivateVariables(MonoClass* klass, const CommonScriptingClasses& common);

// A class of the scripts' assemblies whose objects nest in their holder's data.
bool IsNestedScriptClass(MonoClass* klass);

// The class's fields, base classes first.
template <class TransferFunction>
void TransferClassFields(TransferFunction& transfer, const ScriptFieldWalk& walk);

// A field whose type is an array or a list; other generic instances are left out.
template <class TransferFunction>
void TransferScriptArrayField(TransferFunction& transfer, const ScriptFieldWalk& walk, MonoClassField* field);

// The managed object for an instance ID, or null when it is none or not of `klass`.
MonoObject* ResolveScriptReference(std::int32_t instanceID, MonoClass* klass, bool onLoadingThread);
