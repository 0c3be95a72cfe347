// Turns the items done by the loading thread into the progress that the main thread polls. It lives on the loading
// thread's stack for one operation.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>

class LoadProgress
{
public:
    // `progress` reaches `maximum` when all items are done.
    LoadProgress(std::atomic<float>& progress, float maximum, std::size_t total)
        : m_Progress(progress), m_Maximum(maximum), m_Total(total)
    {
    }

    void AddToTotal(std::size_t count) { m_Total += count; }

    void Advance(std::size_t count)
    {
        m_Done = std::min(m_Done + count, m_Total);
        const float value = m_Total == 0 ? 1.0f : m_Maximum * static_cast<float>(m_Done) / static_cast<float>(m_Total);
        m_Progress.store(value, std::memory_order_relaxed);
    }

private:
    std::atomic<float>& m_Progress;
    float m_Maximum;
    std::size_t m_Total;
    std::size_t m_Done = 0;
};
