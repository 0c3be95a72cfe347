// A stored reference to an engine object: its instance ID, looked up on every use. It outlives its
// target, and then yields null or loads the target from its file again. An ID that names an object of
// another class, as a damaged file's may, yields null too. Resolve on the main thread only.
#pragma once

#include "Objects/Object.h"

#include <compare>
#include <string>

template <class T>
class PPtr
{
public:
    PPtr() = default;
    explicit PPtr(InstanceID instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : kNoInstanceID) {}

    InstanceID GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(InstanceID instanceID) { m_InstanceID = instanceID; }

    T* Get() const { return ObjectCast<T>(InstanceIDToObject(m_InstanceID)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Null unless the target is in memory.
    T* GetIfLoaded() const { return ObjectCast<T>(FindObjectInMemory(m_InstanceID)); }

    // Compares the IDs and loads nothing.
    auto operator<=>(const PPtr&) const = default;

    static const char* GetTypeString()
    {
        static const std::string s_TypeString = std::string("PPtr<") + T::kClassName + ">";
        return s_TypeString.c_str();
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(m_InstanceID);
    }

private:
    InstanceID m_InstanceID = kNoInstanceID;
};
