/*
 * Hands out buffers from a small mutex-guarded stack, allocating when it is empty and freeing
 * returned ones when it is full.
 */
#include "Assets/Bundles/WebStreamBufferPool.h"

#include "Core/Process/RuntimeInitializers.h"
#include "Core/Threads/Mutex.h"

namespace
{
constexpr std::size_t kMaximumKept = 4;

Mutex s_Mutex;
std::array<WebStreamBufferPool::Buffer, kMaximumKept> s_Kept;
std::size_t s_KeptCount = 0;

void FreeKeptBuffers()
{
    const ScopedLock lock(s_Mutex);
    s_Kept = {};
    s_KeptCount = 0;
}

const RuntimeInitializer s_Initializer(nullptr, FreeKeptBuffers);
} // namespace

WebStreamBufferPool::Buffer WebStreamBufferPool::Take()
{
    const ScopedLock lock(s_Mutex);
    // The contents are leftovers or uninitialized, so a user may read only what it has filled
    // itself.
    return s_KeptCount > 0 ? std::move(s_Kept[--s_KeptCount]) : std::make_unique_for_overwrite<Buffer::element_type>();
}

void WebStreamBufferPool::Return(Buffer buffer)
{
    const ScopedLock lock(s_Mutex);
    if (s_KeptCount < kMaximumKept)
        s_Kept[s_KeptCount++] = std::move(buffer);
}
