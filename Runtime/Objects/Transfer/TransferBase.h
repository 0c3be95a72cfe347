// What the four transfers share: their flags, and the calls of a field walk, which do nothing
// unless a transfer declares its own. Nothing is virtual, so a walk compiles down to the work of
// one transfer. A transfer lives on one thread's stack for one operation.
#pragma once

#include "Objects/Transfer/TransferFwd.h"
#include "Objects/Transfer/TransferTraits.h"

template <class Derived>
class TransferBase
{
public:
    static constexpr bool IsWriting() { return false; }
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsRemapping() { return false; }
    static constexpr bool IsDescribing() { return false; }

    TransferBase(const TransferBase&) = delete;
    TransferBase& operator=(const TransferBase&) = delete;

    TransferFlags GetFlags() const { return m_Flags; }
    bool HasFlag(TransferFlags flag) const { return (m_Flags & flag) != 0; }

    // One field.
    template <class T>
    void Transfer(T& data, const char* /*name*/, TransferMetaFlags = kNoMetaFlags)
    {
        TransferTraits<T>::Transfer(data, Self());
    }

    // One field whose type goes by another name than usual in the type tree.
    template <class T>
    void TransferWithTypeName(T& data, const char* name, std::string_view /*typeName*/,
                              TransferMetaFlags metaFlags = kNoMetaFlags)
    {
        Self().Transfer(data, name, metaFlags);
    }

    // Raw bytes take two calls, so that a reading walk can allocate between them: first their
    // count, then the bytes themselves.
    void TransferTypeless(std::size_t& /*size*/, const char* /*name*/, TransferMetaFlags = kNoMetaFlags) {}
    void TransferTypelessData(std::size_t /*size*/, void* /*data*/) {}

    // Pads the stream to a multiple of 4 after the last field.
    void Align() {}

    // These two describe the value whose fields are being walked.
    void SetVersion(int /*version*/) {}
    void AddMetaFlag(TransferMetaFlags) {}

protected:
    explicit TransferBase(TransferFlags flags) : m_Flags(flags) {}
    ~TransferBase() = default;

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    TransferFlags m_Flags;
};
