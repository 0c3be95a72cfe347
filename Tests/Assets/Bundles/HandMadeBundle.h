// Web-stream bundles assembled byte by byte, independently of the builder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct PackedFile
{
    std::string name;
    std::string bytes;
};

// The directory and the files after it, each at an offset that is a multiple of 4.
std::string Payload(const std::vector<PackedFile>& files);

// A container of one level, with a header of stream version 2. `stored` is the payload, compressed or not.
std::string Container(const char* signature, const std::string& stored, std::size_t payloadSize);
std::string RawContainer(const std::vector<PackedFile>& files);

// A table of contents that lists path ID 2 of its file under `name`, and as its main asset, built with the classes
// of `classHashes` stored in the forms that those hashes name.
std::string StoredAssetBundle(const std::string& name,
                              const std::vector<std::pair<int, std::uint32_t>>& classHashes = {});

std::span<const std::uint8_t> AsBytes(std::string_view text);
