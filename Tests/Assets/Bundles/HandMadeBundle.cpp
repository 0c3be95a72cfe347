#include "Tests/Assets/Bundles/HandMadeBundle.h"

namespace
{
std::string Int(std::size_t value)
{
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

std::string Word(std::size_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string Stored(const std::string& text)
{
    return Int(text.size()) + text + std::string(-text.size() % 4, '\0');
}
} // namespace

std::string Payload(const std::vector<PackedFile>& files)
{
    std::size_t offset = 4;
    for (const PackedFile& file : files)
        offset += file.name.size() + 1 + 8;
    std::string payload = Word(files.size());
    for (const PackedFile& file : files)
    {
        offset += -offset % 4;
        payload += file.name + '\0' + Word(offset) + Word(file.bytes.size());
        offset += file.bytes.size();
    }
    for (const PackedFile& file : files)
        payload += std::string(-payload.size() % 4, '\0') + file.bytes;
    return payload;
}

std::string Container(const char* signature, const std::string& stored, std::size_t payloadSize)
{
    constexpr std::size_t kHeaderSize = 48;
    std::string header = std::string(signature) + '\0' + Word(2) + "1" + '\0' + "2" + '\0';
    const std::size_t completeSize = kHeaderSize + stored.size();
    header += Word(completeSize) + Word(kHeaderSize) + Word(1) + Word(1) + Word(stored.size()) + Word(payloadSize) +
              Word(completeSize);
    header.resize(kHeaderSize);
    return header + stored;
}

std::string RawContainer(const std::vector<PackedFile>& files)
{
    const std::string payload = Payload(files);
    return Container("VeltoRaw", payload, payload.size());
}

std::string StoredAssetBundle(const std::string& name, const std::vector<std::pair<int, std::uint32_t>>& classHashes)
{
    const std::string info = Int(0) + Int(0) + Int(0) + Int(2);
    std::string classes = Int(classHashes.size());
    for (const auto& [classID, hash] : classHashes)
        classes += Int(static_cast<std::uint32_t>(classID)) + Int(hash);
    return Stored("") + Int(0) + Int(1) + Stored(name) + info + info + Int(0) + classes + Int(1);
}

std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
