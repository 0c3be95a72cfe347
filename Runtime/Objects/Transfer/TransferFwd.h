// Names of the four transfers and the flags they carry, for headers that only declare a field walk.
// The source file that defines the walk includes Transfers.h.
#pragma once

#include "Core/TransferMetaFlags.h"

#include <cstdint>

class BinaryReadTransfer;
class BinaryWriteTransfer;
class GenerateIDFunctor;
class IDRemapTransfer;
class TypeTree;
class TypeTreeTransfer;

// Options of one whole transfer, set by whoever starts it. Unnamed bits are passed through.
using TransferFlags = std::uint32_t;

inline constexpr TransferFlags kNoTransferFlags = 0;
// References are stored as (file ID, path ID) in place of instance IDs.
inline constexpr TransferFlags kTransferConvertReferences = 0x1;
// Type-tree fields marked kMetaNotIndexed get no index.
inline constexpr TransferFlags kTransferSkipUnindexedFields = 0x20;
inline constexpr TransferFlags kTransferReadsSerializedFile = 0x100;
inline constexpr TransferFlags kTransferSwapBytes = 0x200;
// A copy between live objects. Components leave out their game object.
inline constexpr TransferFlags kTransferLiveCopy = 0x4000;
inline constexpr TransferFlags kTransferOnLoadingThread = 0x800000;
inline constexpr TransferFlags kTransferBuiltinResourceFile = 0x1000000;

// The build target of data that is laid out for this process.
inline constexpr std::int32_t kNoBuildTarget = -2;
