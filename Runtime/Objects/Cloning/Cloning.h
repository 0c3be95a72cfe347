// Copies objects. A game object, or any of its components, stands for the game object with all its components and
// descendants; any other object is copied alone. Each source is written to memory and read back into its clone, so a
// clone has exactly the fields that its class stores. References between the sources lead to their clones afterwards;
// all others stay as they were. Main thread only.
#pragma once

#include "Core/Math/Quaternionf.h"
#include "Core/Math/Vector3f.h"
#include "Objects/Cloning/TempRemapTable.h"

// Clones the object, appends "(Clone)" to the name and wakes the clones. A cloned hierarchy has no parent.
// Null when memory runs out, or when the clone was destroyed as it woke.
Object* Instantiate(Object& source);

// The same, with the clone placed in the world before anything wakes.
Object* InstantiateAt(Object& source, const Vector3f& position, const Quaternionf& rotation);

// The two halves of Instantiate. The first enters every source and its clone in `table`, which starts empty.
Object* CloneObject(Object& source, TempRemapTable& table);
void AwakeClonedObjects(const TempRemapTable& table);
