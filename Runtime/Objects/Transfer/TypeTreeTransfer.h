// Describes the fields of a walk as a TypeTree. The first field opened becomes the root. A walk
// over fields known only at run time calls BeginField, BeginArray and their ends itself.
#pragma once

#include "Objects/Transfer/TransferBase.h"
#include "Objects/Transfer/TypeTree.h"

#include <cstring>

class TypeTreeTransfer : public TransferBase<TypeTreeTransfer>
{
public:
    static constexpr bool IsDescribing() { return true; }

    // Fields that lie inside the object's bytes get a byte offset.
    TypeTreeTransfer(TypeTree& root, TransferFlags flags, const void* object, std::size_t objectSize);

    void BeginField(std::string_view name, std::string_view typeName, void* data, TransferMetaFlags metaFlags);
    void EndField();

    // One element is described between the two.
    void BeginArray(std::string_view name, std::string_view typeName, void* size, TransferMetaFlags metaFlags);
    void EndArray();

    void SetVersion(int version) { m_Current->m_Version = version; }
    void AddMetaFlag(TransferMetaFlags metaFlags) { m_Current->m_MetaFlags |= metaFlags; }
    void Align();

    template <class T>
    void Transfer(T& data, const char* name, TransferMetaFlags metaFlags = kNoMetaFlags)
    {
        TransferWithTypeName(data, name, TransferTraits<T>::GetTypeString(), metaFlags);
    }

    template <class T>
    void TransferWithTypeName(T& data, const char* name, std::string_view typeName,
                              TransferMetaFlags metaFlags = kNoMetaFlags)
    {
        BeginField(name, typeName, &data, metaFlags);
        TransferTraits<T>::Transfer(data, *this);
        EndField();
    }

    void TransferPrimitive(TransferredNumber auto& value)
    {
        m_Current->m_ByteSize = sizeof(value);
        std::memcpy(m_Current->m_DescribedValue.data(), &value, sizeof(value));
    }

    void TransferPPtr(std::int32_t& instanceID);

    template <class Container>
    void TransferArray(Container&, TransferMetaFlags metaFlags)
    {
        ElementOf<Container> element{};
        BeginArray("Array", "Array", nullptr, metaFlags);
        Transfer(element, "data");
        EndArray();
    }

    // The first call describes the whole field; the second only marks its end.
    void TransferTypeless(std::size_t& size, const char* name, TransferMetaFlags metaFlags = kNoMetaFlags);
    void TransferTypelessData(std::size_t, void*) { ClearTypelessFlag(); }
    bool IsInTypelessData() const { return m_InTypelessData; }
    void ClearTypelessFlag() { m_InTypelessData = false; }

private:
    void DescribeInteger(std::string_view name, void* data, TransferMetaFlags metaFlags);
    std::int32_t GetByteOffset(const void* data) const;

    TypeTree& m_Root;
    TypeTree* m_Current = nullptr;
    std::uintptr_t m_ObjectAddress;
    std::size_t m_ObjectSize;
    std::int32_t m_NextIndex = 0;
    bool m_InTypelessData = false;
};
