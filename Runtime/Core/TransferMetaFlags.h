// Marks that a field walk puts on a field; the fields inside it inherit them. They live in Core
// because its value types describe their own fields.
#pragma once

#include <cstdint>

using TransferMetaFlags = std::uint32_t;

inline constexpr TransferMetaFlags kNoMetaFlags = 0;
// Dependency collection follows the reference.
inline constexpr TransferMetaFlags kMetaStrongReference = 0x40;
// The field gets no type-tree index when the transfer asks for that.
inline constexpr TransferMetaFlags kMetaNotIndexed = 0x1000;

// Set by Align(), never by a walk: padding follows this field, or follows some field inside it.
inline constexpr TransferMetaFlags kMetaAlignAfter = 0x4000;
inline constexpr TransferMetaFlags kMetaChildAligns = 0x8000;

// Recorded in type trees only.
inline constexpr TransferMetaFlags kMetaHidden = 0x1;
inline constexpr TransferMetaFlags kMetaNotEditable = 0x10;
inline constexpr TransferMetaFlags kMetaToggle = 0x100;
inline constexpr TransferMetaFlags kMetaScriptField = 0x800;
inline constexpr TransferMetaFlags kMetaHierarchyLink = 0x10000;
inline constexpr TransferMetaFlags kMetaCompactValue = 0x200000;
inline constexpr TransferMetaFlags kMetaBitMask = 0x400000;
