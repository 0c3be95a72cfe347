/*
 * Looks names up in a table built from the same list as the enum, so both share one order.
 */
#include "Core/Memory/MemoryLabel.h"

#include <iterator>

namespace
{
#define NAME(name) #name,
#define TEMPORARY_NAME(name) #name "Temp",
constexpr const char* kNames[] = {VELTO_MEMORY_LABELS(NAME) "MemLabelSeperator", VELTO_MEMORY_LABELS(TEMPORARY_NAME)};
static_assert(std::size(kNames) == kMemoryLabelCount);
} // namespace

const char* GetMemoryLabelName(MemoryLabel label)
{
    // A negative label wraps to a large index, so -1 yields "Custom".
    const auto index = static_cast<std::uint32_t>(label);
    return index < kMemoryLabelCount ? kNames[index] : "Custom";
}
