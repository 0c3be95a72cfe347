/*
 * Holds one process-wide pointer that is neither owned nor locked.
 */
#include "Objects/ObjectStorage.h"

namespace
{
ObjectStorage* s_Storage = nullptr;
}

ObjectStorage* GetObjectStorage()
{
    return s_Storage;
}

void SetObjectStorage(ObjectStorage* storage)
{
    s_Storage = storage;
}
