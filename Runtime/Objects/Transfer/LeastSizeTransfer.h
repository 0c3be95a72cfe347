// Counts the fewest bytes that a value of a type can take in a stream: every number and reference
// at its size, and for each array, string or run of raw bytes only its count, as if it were empty;
// padding counts nothing. Reading bounds a stored count of elements with it before it allocates.
// The walk takes the path of a default value, so it is a true floor only for walks that do not
// branch on stored values; the field walks of this engine branch on transfer flags alone.
#pragma once

#include "Objects/Transfer/TransferBase.h"

#include <cstddef>
#include <cstdint>

class LeastSizeTransfer : public TransferBase<LeastSizeTransfer>
{
public:
    explicit LeastSizeTransfer(TransferFlags flags) : TransferBase(flags) {}

    std::size_t GetSize() const { return m_Size; }

    void TransferPrimitive(TransferredNumber auto& value) { m_Size += sizeof(value); }
    void TransferPPtr(std::int32_t&) { m_Size += kReferenceSize; }

    template <class Container>
    void TransferArray(Container&, TransferMetaFlags)
    {
        m_Size += kCountSize;
    }

    void TransferTypeless(std::size_t& size, const char*, TransferMetaFlags = kNoMetaFlags)
    {
        size = 0;
        m_Size += kCountSize;
    }

private:
    static constexpr std::size_t kCountSize = sizeof(std::int32_t);
    // A file ID and a path ID.
    static constexpr std::size_t kReferenceSize = 2 * sizeof(std::int32_t);

    std::size_t m_Size = 0;
};

// At least 1, so that no count can exceed the bytes that are left.
template <class T>
std::size_t GetLeastStoredSize(TransferFlags flags)
{
    if constexpr (TransferredNumber<T>)
    {
        return sizeof(T);
    }
    else
    {
        T value{};
        LeastSizeTransfer transfer(flags);
        transfer.Transfer(value, "data");
        return transfer.GetSize() > 0 ? transfer.GetSize() : 1;
    }
}
