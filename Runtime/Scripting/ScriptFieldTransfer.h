// The stored fields of a script object: one walk over the fields of its managed class serves all four transfers, so
// that the type tree, the written bytes and the read bytes agree. Nothing in the bytes names a field: data must be
// read with the field list that wrote it. Null nested objects, lists, curves and gradients are replaced by new
// constructed ones in every pass. Main thread, or the loading thread while it reads an unregistered object.
#pragma once

#include "Scripting/ScriptingTypes.h"

// `instance` is of `klass`, or of a class derived from it.
template <class TransferFunction>
void TransferScriptFields(TransferFunction& transfer, MonoObject* instance, MonoClass* klass);
