// Hands out small integer IDs from 1 upwards and reuses freed ones, the last freed first. One thread at a time.
#pragma once

#include "Core/Containers/dynamic_array.h"

#include <cstdint>

class IndexFreeList
{
public:
    IndexFreeList() { AddEntry(); } // index 0 is never handed out

    std::uint32_t Allocate()
    {
        if (m_Head == m_Links.size())
            AddEntry();
        const std::uint32_t index = m_Head;
        m_Head = m_Links[index];
        return index;
    }

    // `index` must be in use.
    void Free(std::uint32_t index)
    {
        m_Links[index] = m_Head;
        m_Head = index;
    }

private:
    void AddEntry() { m_Links.push_back(static_cast<std::uint32_t>(m_Links.size() + 1)); }

    dynamic_array<std::uint32_t> m_Links; // for a free index, the next free one
    std::uint32_t m_Head = 1;
};
