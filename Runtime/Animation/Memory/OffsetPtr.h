// A reference inside a runtime record, kept as a signed 32-bit offset from its own address (0 for null) beside a word
// that stays 0. Only the offset counts, so a graph of records that refer to each other this way stays valid when it
// is copied byte for byte to another address; the target is worked out at every access and never cached, since
// constants are read by several jobs at once. Copying one in C++ keeps its target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace strovan::memory
{
template <class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;
    OffsetPtr(const OffsetPtr& other) { Set(other.Get()); }
    OffsetPtr& operator=(const OffsetPtr& other)
    {
        Set(other.Get());
        return *this;
    }

    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        const auto self = reinterpret_cast<std::intptr_t>(&m_Offset);
        return reinterpret_cast<T*>(self + m_Offset);
    }
    // False, leaving it null, for a target too far away to reach.
    bool Set(T* target)
    {
        m_Offset = 0;
        if (target == nullptr)
            return true;
        const std::intptr_t offset =
            reinterpret_cast<std::intptr_t>(target) - reinterpret_cast<std::intptr_t>(&m_Offset);
        if (offset == 0 || offset < std::numeric_limits<std::int32_t>::min() ||
            offset > std::numeric_limits<std::int32_t>::max())
            return false;
        m_Offset = static_cast<std::int32_t>(offset);
        return true;
    }

    bool IsNull() const { return m_Offset == 0; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](std::size_t index) const { return Get()[index]; }

private:
    std::int32_t m_Offset = 0;
    // Where a 32-bit runtime kept the target's address; always 0 here.
    std::uint32_t m_Unused = 0;
};

static_assert(sizeof(OffsetPtr<int>) == 8);
} // namespace strovan::memory
