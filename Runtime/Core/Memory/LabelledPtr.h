// LabelledPtr owns one object in labelled memory, as unique_ptr does: it destroys the object and frees its block
// under the label it was made with.
#pragma once

#include "Core/Memory/MemoryManager.h"

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

struct LabelledDeleter
{
    template <class T>
    void operator()(T* object) const
    {
        void* block = object;
        if constexpr (std::is_polymorphic_v<T>)
            block = dynamic_cast<void*>(object);
        std::destroy_at(object);
        MemoryManager::DeallocateLabelled(block, label);
    }

    MemoryLabel label = MemoryLabel::Default;
};

template <class T>
using LabelledPtr = std::unique_ptr<T, LabelledDeleter>;

// Empty when there is no memory, which the memory manager has then reported.
template <class T, class... Arguments>
LabelledPtr<T> MakeLabelled(MemoryLabel label, Arguments&&... arguments)
{
    void* block = MemoryManager::AllocateAligned(sizeof(T), alignof(T), label);
    if (!block)
        return nullptr;
    return LabelledPtr<T>(::new (block) T(std::forward<Arguments>(arguments)...), LabelledDeleter{label});
}
