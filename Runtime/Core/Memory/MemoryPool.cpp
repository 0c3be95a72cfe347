#include "Core/Memory/MemoryPool.h"

#include "Core/Log/Log.h"
#include "Core/Memory/LabelledPtr.h"
#include "Core/Memory/Poison.h"
#include "Core/Process/RuntimeInitializers.h"
#include "Core/Text/Format.h"
#include "Core/Threads/Mutex.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr AllocationSite kBubbleSite{"", 106};
constexpr int kOutOfMemoryLine = 129;
constexpr int kOversizedRequestLine = 148;

Mutex s_RegisteredPoolsMutex;

dynamic_array<MemoryPool**>& GetRegisteredPools()
{
    // Never destroyed, so that the pools stay in reach of static containers when no cleanup has run.
    static auto* const s_Pools = new dynamic_array<MemoryPool**>(MemoryLabel::PoolAlloc);
    return *s_Pools;
}

void DestroyRegisteredPools()
{
    const ScopedLock lock(s_RegisteredPoolsMutex);
    for (MemoryPool** pool : GetRegisteredPools())
        LabelledPtr<MemoryPool>(std::exchange(*pool, nullptr), {MemoryLabel::PoolAlloc}).reset();
    GetRegisteredPools().clear_dealloc();
}

// Registered ahead of all ordinary statics and so cleaned up after them: their cleanup gives blocks back.
[[gnu::init_priority(101)]] const RuntimeInitializer s_Initializer(nullptr, DestroyRegisteredPools);
} // namespace

MemoryPool::MemoryPool(const char* /*name*/, std::size_t blockSize, std::size_t bubbleSize, MemoryLabel label)
    : m_BlockSize(std::max(blockSize, sizeof(void*))), m_BubbleSize(std::max(bubbleSize, m_BlockSize)), m_Label(label),
      m_Bubbles(label)
{
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void* MemoryPool::Allocate(std::size_t size)
{
    if (size > m_BlockSize)
    {
        LogMessage(Format("requested larger amount than block size! requested: %zu, blocksize: %zu", size, m_BlockSize),
                   0, "", kOversizedRequestLine, LogMode::Error);
        return nullptr;
    }
    if (!m_FirstFree)
        AddBubble();
    if (!m_FirstFree)
    {
        LogMessage("out of memory!", 0, "", kOutOfMemoryLine, LogMode::Error);
        return nullptr;
    }

    void* block = m_FirstFree;
    UnpoisonMemory(block, m_BlockSize);
    std::memcpy(&m_FirstFree, block, sizeof(m_FirstFree));
    return block;
}

// A free block starts with the address of the next one. It is copied, as a block need not be aligned for a pointer.
void MemoryPool::Deallocate(void* block)
{
    if (!block)
        return;
    std::memcpy(block, &m_FirstFree, sizeof(m_FirstFree));
    PoisonMemory(block, m_BlockSize);
    m_FirstFree = block;
}

void MemoryPool::DeallocateAll()
{
    for (std::byte* bubble : m_Bubbles)
    {
        UnpoisonMemory(bubble, m_BubbleSize);
        MemoryManager::DeallocateLabelled(bubble, m_Label);
    }
    m_Bubbles.clear_dealloc();
    m_FirstFree = nullptr;
}

void MemoryPool::AddBubble()
{
    auto* bubble = static_cast<std::byte*>(MemoryManager::AllocateDefaultAligned(m_BubbleSize, m_Label, kBubbleSite));
    if (!bubble || !m_Bubbles.push_back(bubble))
    {
        MemoryManager::DeallocateLabelled(bubble, m_Label);
        return;
    }
    // Backwards, so that the blocks come out in address order.
    for (std::size_t index = m_BubbleSize / m_BlockSize; index-- > 0;)
        Deallocate(bubble + index * m_BlockSize);
}

void RegisterMemoryPool(MemoryPool*& pool)
{
    const ScopedLock lock(s_RegisteredPoolsMutex);
    GetRegisteredPools().push_back(&pool);
}
