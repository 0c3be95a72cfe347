/*
 * Supplies the fallback for sinks that have no memory address to offer.
 */
#include "Objects/Transfer/CacheWriterBase.h"

#include "Core/Log/Log.h"

std::uint8_t* CacheWriterBase::GetAddressOfMemory()
{
    LogError("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
