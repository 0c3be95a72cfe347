// How large each kind of file that is read whole into memory may be. A file past its bound was not written by the
// game or its builder, or has grown past all use: it is refused unread, in one log line, and its owner keeps it aside
// as it keeps a damaged one. Each bound is many times what such a file holds in use, so that no file the game wrote
// meets it; docs/player.md lists them. Files read a piece at a time (serialized files, streamed sounds, the cache's
// bundle files) need none.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::uint64_t kKilobyte = 1024;
inline constexpr std::uint64_t kMegabyte = 1024 * kKilobyte;

// The user's preferences: some tens of kilobytes in use, the saved replies of the server among them.
inline constexpr std::uint64_t kPreferencesFileBound = 16 * kMegabyte;
// One identifier of 36 characters and a line end.
inline constexpr std::uint64_t kDeviceIdentifierFileBound = 4 * kKilobyte;
// A bundle's "__info" (a line for each of its files) and the cache's own (three numbers).
inline constexpr std::uint64_t kCacheInfoFileBound = 1 * kMegabyte;
// The data folder's checksum list: a line of some hundred bytes for each data file.
inline constexpr std::uint64_t kDataChecksumsFileBound = 16 * kMegabyte;
// A script assembly: the largest, the class library's core, holds some 5 MB.
inline constexpr std::uint64_t kScriptAssemblyFileBound = 64 * kMegabyte;
// The bulk data beside a serialized file that is loaded whole (textures, meshes): a bundle's is its largest piece.
inline constexpr std::uint64_t kResourceImageFileBound = 256 * kMegabyte;
// The stretch of a file that holds one sound, decoded whole: a song's music is some megabytes.
inline constexpr std::uint64_t kSoundFileRangeBound = 256 * kMegabyte;
// A replay: a line for each event; the longest runs of the tests write some megabytes.
inline constexpr std::uint64_t kReplayFileBound = 64 * kMegabyte;

// "3.0 GB", "16 MB", "512 bytes".
std::string DescribeByteCount(std::uint64_t bytes);
// What a refusal says of a file of `length` bytes past `bound`: "holds 3.0 GB, more than the 16 MB it may hold".
std::string DescribeOverBound(std::uint64_t length, std::uint64_t bound);
