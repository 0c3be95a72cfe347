/*
 * Collects release calls from any thread in one locked list, which the main thread swaps out and
 * runs batch by batch until a pass finds it empty.
 */
#include "Scripting/FinalizerRelease.h"

#include "Core/Threads/Mutex.h"

#include <utility>
#include <vector>

namespace
{
struct HandedOver
{
    FinalizerRelease release;
    void* pointer;
};

Mutex s_HandedOverLock;
std::vector<HandedOver> s_HandedOver;
} // namespace

void ReleaseAfterFinalizer(FinalizerRelease release, void* pointer)
{
    if (pointer == nullptr)
        return;
    const ScopedLock lock(s_HandedOverLock);
    s_HandedOver.push_back({release, pointer});
}

void RunFinalizerReleases()
{
    std::vector<HandedOver> handedOver;
    for (;;)
    {
        {
            const ScopedLock lock(s_HandedOverLock);
            // Both vectors trade buffers here, so the lock covers only a pointer exchange.
            handedOver.swap(s_HandedOver);
        }
        if (handedOver.empty())
            return;
        // Outside the lock: a release may hand over more, and a finalizer may be waiting to.
        for (const HandedOver& entry : handedOver)
            entry.release(entry.pointer);
        // Emptied before the next swap, which would otherwise put these entries back in the shared
        // list to run twice.
        handedOver.clear();
    }
}

std::size_t CountFinalizerReleases()
{
    // Entries that a running RunFinalizerReleases has already swapped out are not counted.
    const ScopedLock lock(s_HandedOverLock);
    return s_HandedOver.size();
}
