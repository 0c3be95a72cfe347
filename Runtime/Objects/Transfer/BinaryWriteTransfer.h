// Writes the fields of a walk to a block sink: in walk order and native byte order, with no names
// or tags. The sink must live until FinishWriting().
#pragma once

#include "Objects/Transfer/CachedWriter.h"
#include "Objects/Transfer/TransferBase.h"

// The counterpart of BinaryReadTransfer: both are driven by the same Transfer templates, so what a
// method here writes must match, in order and width, what its namesake there reads.
class BinaryWriteTransfer : public TransferBase<BinaryWriteTransfer>
{
public:
    static constexpr bool IsWriting() { return true; }

    BinaryWriteTransfer(CacheWriterBase& sink, TransferFlags flags) : TransferBase(flags) { m_Writer.Init(sink); }

    bool FinishWriting() { return m_Writer.FinishWriting(); }
    std::size_t GetPosition() const { return m_Writer.GetPosition(); }

    void Write(TransferredNumber auto value) { m_Writer.Write(&value, sizeof(value)); }
    void WriteBytes(const void* source, std::size_t size) { m_Writer.Write(source, size); }
    // Four bytes wide, as ReadArraySize reads it back.
    void WriteArraySize(std::size_t count) { Write(static_cast<std::int32_t>(count)); }
    void Align() { m_Writer.Align(); }

    void TransferPrimitive(TransferredNumber auto& value) { Write(value); }
    void TransferPPtr(std::int32_t& instanceID);

    template <class Container>
    void TransferArray(Container& container, TransferMetaFlags)
    {
        WriteArraySize(container.size());
        // Bulk elements go out as one block of memory, so their layout in memory is the stored
        // one.
        if constexpr (BulkContainer<Container>)
        {
            WriteBytes(container.data(), container.size() * sizeof(ElementOf<Container>));
        }
        else
        {
            // Elements are taken as const, and AsWalkable turns each into something Transfer
            // accepts.
            for (const auto& element : container)
                Transfer(AsWalkable(element), "data");
        }
    }

    // Writes the size only; TransferTypelessData has to follow with the same size and the bytes.
    void TransferTypeless(std::size_t& size, const char*, TransferMetaFlags = kNoMetaFlags) { WriteArraySize(size); }
    void TransferTypelessData(std::size_t size, const void* source);

private:
    CachedWriter m_Writer;
};
