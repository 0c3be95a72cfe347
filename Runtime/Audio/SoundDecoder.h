// Turns encoded sound (WAV, Ogg Vorbis, MP3 and the other forms the sound library reads) into float frames. Any
// thread; nothing is shared between calls.
#pragma once

#include "Audio/SoundData.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Null, with an error naming `name`, when the bytes are not a sound that can be read.
std::shared_ptr<const SoundData> DecodeSound(std::span<const std::uint8_t> bytes, std::string_view name);

// The sound stored in `size` bytes from `offset` of the file at `path`. Null, with an error, when the range does not
// lie inside the file or its bytes are not a sound.
std::shared_ptr<const SoundData> DecodeSoundFileRange(const std::string& path, std::uint64_t offset, std::uint64_t size,
                                                      std::string_view name);
