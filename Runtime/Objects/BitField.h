// A stored mask of 32 bits, one for each layer.
#pragma once

#include "Core/TransferMetaFlags.h"

#include <cstdint>

struct BitField
{
    std::uint32_t m_Bits = 0;

    bool operator==(const BitField&) const = default;

    static constexpr const char* GetTypeString() { return "BitField"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", kMetaBitMask | kMetaHidden);
    }
};
