// The flags that a field walk gives a field. They are declared this low so that the plain value types can
// describe themselves; a field also carries the flags of every field around it.
#pragma once

#include <cstdint>

// Recorded in type trees and interpreted by no transfer.
inline constexpr std::uint32_t kHiddenMetaFlag = 0x1;
inline constexpr std::uint32_t kInlineValueMetaFlag = 0x200000;
