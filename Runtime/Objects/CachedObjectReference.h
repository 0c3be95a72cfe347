// A stored reference that holds an instance ID until its first use and the object's address afterwards.
// It does not notice the destruction of a target it has resolved, so it serves only links that the
// target undoes before it dies: those between game objects, components and transforms. Main thread only.
#pragma once

#include "Objects/PPtr.h"

#include <cstdint>

template <class T>
class CachedObjectReference
{
public:
    CachedObjectReference() = default;
    explicit CachedObjectReference(InstanceID instanceID) { SetInstanceID(instanceID); }
    CachedObjectReference(T* object) : m_Value(reinterpret_cast<std::intptr_t>(object)) {}

    // Loads nothing.
    InstanceID GetInstanceID() const
    {
        if (IsResolved() && m_Value != 0)
            return Pointer()->GetInstanceID();
        return static_cast<InstanceID>(m_Value & ~kUnresolvedTag);
    }

    void SetInstanceID(InstanceID instanceID)
    {
        m_Value = instanceID == kNoInstanceID ? 0 : std::intptr_t{instanceID} | kUnresolvedTag;
    }

    // A target that cannot be found, or is of another class, is forgotten.
    T* Get() const
    {
        if (!IsResolved())
            m_Value = reinterpret_cast<std::intptr_t>(PPtr<T>(GetInstanceID()).Get());
        return Pointer();
    }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Null unless the reference has been resolved; for a look ahead, since it finds nothing.
    T* GetIfResolved() const { return IsResolved() ? Pointer() : nullptr; }

    // Null unless the target is in memory.
    T* GetIfLoaded() const { return IsResolved() ? Pointer() : PPtr<T>(GetInstanceID()).GetIfLoaded(); }

    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        const InstanceID before = GetInstanceID();
        InstanceID after = before;
        transfer.TransferPPtr(after);
        if (after != before)
            SetInstanceID(after);
    }

private:
    // Free in both forms: instance IDs are even and objects are aligned.
    static constexpr std::intptr_t kUnresolvedTag = 1;

    bool IsResolved() const { return (m_Value & kUnresolvedTag) == 0; }
    T* Pointer() const { return reinterpret_cast<T*>(m_Value); }

    mutable std::intptr_t m_Value = 0;
};
