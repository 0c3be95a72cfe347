// Lays an Animator's memory graph (the avatar memory and everything it reaches) out as one relocatable block, in a
// fixed order, so that a whole evaluation state can be copied byte for byte: after binding, for every recorded
// frame and for every frame played back.
#pragma once

#include "Animation/Strovan/RuntimeMemory.h"
#include "Core/Containers/dynamic_array.h"

#include <cstdint>

void WriteMemoryBlob(const strovan::AvatarMemory& memory, dynamic_array<std::uint8_t>& output);

// The graph written and copied into a block from `allocator` (alignment 16); null when the block cannot be had.
strovan::AvatarMemory* CopyMemoryGraph(const strovan::AvatarMemory& memory, strovan::memory::Allocator& allocator,
                                       std::uint32_t& size);
