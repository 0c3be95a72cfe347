// Bulk data kept in a file beside a serialized file. A loaded image holds the whole file for as
// long as it lives; a streamed one holds only the path. Never changed after construction.
#pragma once

#include "Core/Containers/dynamic_array.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class ResourceImageKind
{
    Graphics,
    General,
    Streamed
};

// By kind: what follows the serialized file's path and a dot.
inline constexpr std::array<std::string_view, 3> kResourceImageExtensions = {"resG", "res", "resS"};

class ResourceImage
{
public:
    // A file that cannot be read completely is logged and kept as far as it was read; one past its bound
    // (FileBounds.h) is logged and not read.
    ResourceImage(std::string path, bool streamed);

    const std::string& GetPath() const { return m_Path; }
    std::span<const std::uint8_t> GetBytes() const { return {m_Bytes.data(), m_Bytes.size()}; }

private:
    void Load();

    std::string m_Path;
    dynamic_array<std::uint8_t> m_Bytes{MemoryLabel::Resource};
};

// The images of one serialized file by kind; null where it has none.
using ResourceImageSet = std::array<const ResourceImage*, kResourceImageExtensions.size()>;

// Where the bytes of a field lie in a streamed image. Whoever streams them checks the range.
struct StreamedResource
{
    std::string path;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};
