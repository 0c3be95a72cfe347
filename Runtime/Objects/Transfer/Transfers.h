// Everything a field walk needs. A type lists its stored fields once, in their stored order, and
// that one walk writes, reads, remaps references and describes the type:
//
//     template <class TransferFunction>
//     void Lamp::Transfer(TransferFunction& transfer)
//     {
//         Super::Transfer(transfer);
//         transfer.SetVersion(2);
//         transfer.Transfer(m_Bulbs, "m_Bulbs", kMetaStrongReference);
//         transfer.Transfer(m_Lit, "m_Lit");
//         transfer.Align();
//     }
//
// The walk aligns after runs of bytes and booleans and after byte arrays; strings align themselves.
// Work for one transfer only goes under `if constexpr (TransferFunction::IsReading())` and its kin.
// TransferTraits.h lists what a field can be.
#pragma once

#include "Objects/Transfer/BinaryReadTransfer.h"
#include "Objects/Transfer/BinaryWriteTransfer.h"
#include "Objects/Transfer/IDRemapTransfer.h"
#include "Objects/Transfer/TransferConstantString.h"
#include "Objects/Transfer/TypeTreeTransfer.h"
