// The macros and templates with which a class derived from Object declares itself, serves the four
// transfers from its one field walk, and registers. Objects/Object.h includes this and shows their use.
#pragma once

#include "Objects/ClassRegistry.h"

#include <cstddef>
#include <new>
#include <type_traits>

// Stands first in the class; what follows it is private. The class's number is ClassID::Class.
#define DECLARE_OBJECT_CLASS(Class, Base) DECLARE_OBJECT_CLASS_WITH_ID(Class, Base, ClassID::Class, false)

// For a class that only serves as a base and is never created.
#define DECLARE_ABSTRACT_OBJECT_CLASS(Class, Base) DECLARE_OBJECT_CLASS_WITH_ID(Class, Base, ClassID::Class, true)

// For a class that ClassID does not name, such as one of a test.
#define DECLARE_OBJECT_CLASS_WITH_ID(Class, Base, classID, isAbstract)                                                 \
public:                                                                                                                \
    using Super = Base;                                                                                                \
    static constexpr ClassID kClassID = classID;                                                                       \
    static constexpr const char* kClassName = #Class;                                                                  \
    static constexpr bool kIsAbstract = isAbstract;                                                                    \
    ClassID GetInstanceClassID() const override                                                                        \
    {                                                                                                                  \
        return kClassID;                                                                                               \
    }                                                                                                                  \
    void TransferWrite(BinaryWriteTransfer& transfer) override                                                         \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void TransferRead(BinaryReadTransfer& transfer) override                                                           \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void TransferRemap(IDRemapTransfer& transfer) override                                                             \
    {                                                                                                                  \
        Transfer(transfer);                                                                                            \
    }                                                                                                                  \
    void TransferTypeTree(TypeTreeTransfer& transfer) override                                                         \
    {                                                                                                                  \
        BeginTypeTree(transfer, kClassName);                                                                           \
        Transfer(transfer);                                                                                            \
        EndTypeTree(transfer);                                                                                         \
    }                                                                                                                  \
                                                                                                                       \
private:

// Follows a field walk that is defined in a source file.
#define INSTANTIATE_OBJECT_TRANSFER(Class)                                                                             \
    template void Class::Transfer(BinaryWriteTransfer&);                                                               \
    template void Class::Transfer(BinaryReadTransfer&);                                                                \
    template void Class::Transfer(IDRemapTransfer&);                                                                   \
    template void Class::Transfer(TypeTreeTransfer&)

namespace ObjectClassDetail
{
void* AllocateObjectMemory(std::size_t size, std::size_t alignment, MemoryLabel label);

// A class that must know whether the loading thread makes it takes the mode after the label.
template <class T>
Object* Produce(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = AllocateObjectMemory(sizeof(T), alignof(T), label);
    if (memory == nullptr)
        return nullptr;

    if constexpr (requires { new (memory) T(label, mode); })
        return new (memory) T(label, mode);
    else
        return new (memory) T(label);
}

template <class T>
void RegisterWithBases()
{
    ClassID baseClassID = ClassID::Undefined;
    if constexpr (!std::is_same_v<T, Object>)
    {
        baseClassID = T::Super::kClassID;
        if (FindClassRecord(baseClassID) == nullptr)
            RegisterWithBases<typename T::Super>();
    }

    ObjectFactory factory = nullptr;
    if constexpr (!T::kIsAbstract)
        factory = Produce<T>;

    RegisterClass(T::kClassID, baseClassID, T::kClassName, sizeof(T), factory, T::kIsAbstract);
}
} // namespace ObjectClassDetail

// Lists the class for RunClassRegistrations, which registers its bases with it.
template <class T>
void RegisterObjectClass(const ClassLifecycle& lifecycle = {})
{
    static_assert(IsClassIDInRange(T::kClassID));
    RegisterClassCallbacks(T::kClassID, ObjectClassDetail::RegisterWithBases<T>, lifecycle);
}
