// The objects marked to survive level switches; what they strongly reference survives with them. The marks last until
// the first level loads again or the object model shuts down. Main thread only.
#pragma once

#include "Objects/PPtr.h"

#include <vector>

// Null is ignored; an object marked again stays listed once.
void DontDestroyOnLoad(const Object* object);

// The marked objects that still exist; the marks of those that are gone are dropped.
std::vector<PPtr<Object>> GetLevelSurvivors();
void ForgetLevelSurvivors();
