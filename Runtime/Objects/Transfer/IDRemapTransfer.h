// Shows every reference of a walk to a functor, with the meta flags of the fields around it, and
// can store the answers back. Other fields are left alone. One transfer may walk many objects.
#pragma once

#include "Objects/Transfer/GenerateIDFunctor.h"
#include "Objects/Transfer/TransferBase.h"

#include <vector>

class IDRemapTransfer : public TransferBase<IDRemapTransfer>
{
public:
    static constexpr bool IsRemapping() { return true; }

    IDRemapTransfer(GenerateIDFunctor& functor, TransferFlags flags, bool writeBack);

    void SetFunctor(GenerateIDFunctor& functor) { m_Functor = &functor; }
    bool WritesBack() const { return m_WriteBack; }

    TransferMetaFlags GetMetaFlags() const { return m_MetaFlagStack.back(); }
    void PushMetaFlag(TransferMetaFlags metaFlags) { m_MetaFlagStack.push_back(GetMetaFlags() | metaFlags); }
    void PopMetaFlag() { m_MetaFlagStack.pop_back(); }

    template <class T>
    void Transfer(T& data, const char*, TransferMetaFlags metaFlags = kNoMetaFlags)
    {
        if constexpr (TransferTraits<T>::kMayHoldReferences)
        {
            if (metaFlags != kNoMetaFlags)
                PushMetaFlag(metaFlags);
            TransferTraits<T>::Transfer(data, *this);
            if (metaFlags != kNoMetaFlags)
                PopMetaFlag();
        }
    }

    void TransferPrimitive(TransferredNumber auto&) {}
    void TransferPPtr(std::int32_t& instanceID);

    template <class Container>
    void TransferArray(Container& container, TransferMetaFlags)
    {
        if constexpr (KeyedContainer<Container>)
        {
            if (m_WriteBack && TransferTraits<typename Container::key_type>::kMayHoldReferences)
                return RemapAndReorder(container);
        }
        for (const auto& element : container)
            Transfer(AsWalkable(element), "data");
    }

private:
    // A key that changes has to be inserted anew.
    template <class Container>
    void RemapAndReorder(Container& container)
    {
        std::vector<ElementOf<Container>> elements(container.begin(), container.end());
        TransferArray(elements, kNoMetaFlags);
        container.clear();
        container.insert(elements.begin(), elements.end());
    }

    GenerateIDFunctor* m_Functor;
    std::vector<TransferMetaFlags> m_MetaFlagStack;
    bool m_WriteBack;
};
