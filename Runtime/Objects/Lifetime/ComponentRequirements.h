// What an engine component needs on its game object, and which components a game object may hold several of.
// The table is built from the registered classes at the first question and lives until runtime clean-up.
// Main thread only.
#pragma once

#include "Objects/ClassID.h"

#include <span>

// In ascending class ID.
std::span<const ClassID> GetRequiredComponentClasses(ClassID classID);

// True for the listed classes themselves, not for their subclasses.
bool ComponentClassAllowsMultiple(ClassID classID);
