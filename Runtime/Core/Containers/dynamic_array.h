// A growable array of plain elements, which are copied bytewise and never constructed or destroyed. Its storage is
// 16-byte aligned and allocated under the array's memory label. It can also be a view of memory held elsewhere, and
// then takes a copy of its own the first time it has to grow. One thread at a time.
//
// An operation that cannot get its memory answers false or null and leaves the array as it was; the memory manager has
// then reported the failure.
#pragma once

#include "Core/Memory/MemoryManager.h"
#include "Core/Memory/Sizes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>

enum class GrowthPolicy
{
    Exact = 0,
    Double = 1
};

template <class T>
class dynamic_array
{
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    dynamic_array() = default;
    explicit dynamic_array(MemoryLabel label) : m_Label(label) {}
    dynamic_array(std::initializer_list<T> elements) { assign(elements.begin(), elements.end()); }
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept : m_Label(other.m_Label) { swap(other); }
    ~dynamic_array() { clear_dealloc(); }

    // Keeps this array's label.
    dynamic_array& operator=(const dynamic_array& other)
    {
        assign(other.begin(), other.end());
        return *this;
    }

    // Takes the other array's storage, and so its label.
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        dynamic_array(std::move(other)).swap(*this);
        return *this;
    }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T* begin() { return m_Data; }
    const T* begin() const { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* end() const { return m_Data + m_Size; }
    T& operator[](std::size_t index) { return m_Data[index]; }
    const T& operator[](std::size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    bool empty() const { return m_Size == 0; }
    std::size_t size() const { return m_Size; }
    std::size_t capacity() const { return m_Capacity & ~kExternalBit; }
    bool owns_data() const { return (m_Capacity & kExternalBit) == 0; }
    MemoryLabel label() const { return m_Label; }

    bool operator==(const dynamic_array& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

    // Grows the capacity to exactly `count`; never shrinks it.
    bool reserve(std::size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>, "dynamic_array holds plain elements; use std::vector");
        if (count <= capacity())
            return true;

        const std::size_t bytes = SaturatingMultiply(count, sizeof(T));
        void* storage = owns_data() ? GrowOwnedStorage(bytes) : CopyExternalStorage(bytes);
        if (!storage)
            return false;
        m_Data = static_cast<T*>(storage);
        m_Capacity = static_cast<std::uint32_t>(count);
        return true;
    }

    // Answers the new last element, which the caller writes.
    T* push_back_uninitialized()
    {
        if (m_Size == capacity() && !reserve(std::max<std::size_t>(2 * capacity(), 1)))
            return nullptr;
        return m_Data + m_Size++;
    }

    // By value, since `value` may be an element of this array.
    bool push_back(T value)
    {
        T* element = push_back_uninitialized();
        if (element)
            std::construct_at(element, value);
        return element != nullptr;
    }

    void pop_back() { --m_Size; }

    bool resize_uninitialized(std::size_t count, GrowthPolicy policy = GrowthPolicy::Exact)
    {
        const bool doubles = policy == GrowthPolicy::Double && count > capacity();
        if (!reserve(doubles ? std::max(2 * capacity(), count) : count))
            return false;
        m_Size = static_cast<std::uint32_t>(count);
        return true;
    }

    bool resize_initialized(std::size_t count, T value = T(), GrowthPolicy policy = GrowthPolicy::Exact)
    {
        const std::size_t oldSize = m_Size;
        if (!resize_uninitialized(count, policy))
            return false;
        if (count > oldSize)
            std::uninitialized_fill(m_Data + oldSize, end(), value);
        return true;
    }

    bool assign(const T* first, const T* last)
    {
        if (!resize_uninitialized(last - first))
            return false;
        MoveElements(m_Data, first, m_Size);
        return true;
    }

    // Sets all `count` elements to zero bytes, not only the new ones.
    bool assign_zeroed(std::size_t count)
    {
        if (!resize_uninitialized(count))
            return false;
        std::fill_n(reinterpret_cast<std::byte*>(m_Data), count * sizeof(T), std::byte{0});
        return true;
    }

    // Becomes a view of the range, which must outlive the view. Writes to the elements go to the range itself.
    void assign_external(T* first, T* last)
    {
        clear_dealloc();
        m_Data = first;
        m_Size = static_cast<std::uint32_t>(last - first);
        m_Capacity = m_Size | kExternalBit;
    }

    // Answers the first inserted element. The range must not lie inside this array.
    T* insert(const T* position, const T* first, const T* last)
    {
        const std::size_t index = position - m_Data;
        const std::size_t count = last - first;
        const std::size_t tailCount = m_Size - index;
        if (!resize_uninitialized(m_Size + count))
            return nullptr;
        T* gap = m_Data + index;
        MoveElements(gap + count, gap, tailCount);
        MoveElements(gap, first, count);
        return gap;
    }

    T* insert(const T* position, T value) { return insert(position, &value, &value + 1); }

    // Answers the element that followed the erased ones.
    T* erase(const T* first, const T* last)
    {
        T* gap = m_Data + (first - m_Data);
        MoveElements(gap, last, end() - last);
        m_Size -= static_cast<std::uint32_t>(last - first);
        return gap;
    }

    T* erase(const T* position) { return erase(position, position + 1); }

    void clear() { m_Size = 0; }

    void clear_dealloc()
    {
        if (m_Data && owns_data())
            MemoryManager::DeallocateLabelled(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    // No allocation exceeds kMaxAllocationSize, so an owned capacity never reaches this bit.
    static constexpr std::uint32_t kExternalBit = 1u << 31;
    static constexpr AllocationSite kCopySite{"", 299};
    static constexpr AllocationSite kGrowSite{"", 318};

    static void MoveElements(void* destination, const T* source, std::size_t count)
    {
        if (count != 0)
            std::memmove(destination, source, count * sizeof(T));
    }

    void* GrowOwnedStorage(std::size_t bytes) const
    {
        return MemoryManager::ReallocateAligned(m_Data, bytes, alignof(T), m_Label, AllocateOptions::None, kGrowSite);
    }

    void* CopyExternalStorage(std::size_t bytes) const
    {
        void* storage = MemoryManager::AllocateAligned(bytes, alignof(T), m_Label, AllocateOptions::None, kCopySite);
        if (storage)
            MoveElements(storage, m_Data, m_Size);
        return storage;
    }

    T* m_Data = nullptr;
    MemoryLabel m_Label = MemoryLabel::DynamicArray;
    std::uint32_t m_Size = 0;
    std::uint32_t m_Capacity = 0;
};
