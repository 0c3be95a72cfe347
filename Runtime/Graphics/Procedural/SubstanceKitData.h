// The graph that the kit's linker and renderer share, and the layout of linked data, which only they read.
// Linked data is little-endian 32-bit words: magic, total size in bytes, input count, node count, selected count;
// then each input (identifier, internal type, role, constant flag, four floats), each node (identifier, kind, then a
// pattern with four input identifiers, or a composite with format, level flag and four channels of identifier,
// channel, low and high), and the selected identifiers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace SubstanceKitData
{
inline constexpr std::uint32_t kMagic = 0x42534C56;
inline constexpr std::size_t kHeaderWords = 5;

enum InputRole : std::uint32_t
{
    kRoleNone = 0,
    kRoleOutputSize = 1,
    kRoleRandomSeed = 2,
};

enum Pattern : std::uint32_t
{
    kPatternSolid = 0,
    kPatternGradient = 1,
    kPatternChecker = 2,
    kPatternStripes = 3,
    kPatternNoise = 4,
};

enum NodeKind : std::uint32_t
{
    kNodePattern = 0,
    kNodeComposite = 1,
};

struct Input
{
    std::uint32_t identifier = 0;
    std::int32_t internalType = 0;
    std::uint32_t role = kRoleNone;
    bool constant = false;
    std::array<float, 4> value{};
};

struct Channel
{
    std::uint32_t source = 0;
    std::uint32_t channel = 0;
    float low = 0.0f;
    float high = 1.0f;
};

struct Node
{
    std::uint32_t identifier = 0;
    NodeKind kind = kNodePattern;
    Pattern pattern = kPatternSolid;
    std::array<std::uint32_t, 4> inputs{};
    std::uint32_t format = 0;
    bool levels = false;
    std::array<Channel, 4> channels{};
};

struct Graph
{
    std::vector<Input> inputs;
    std::vector<Node> nodes;
    std::vector<std::uint32_t> selected;
};

// A package's text as a graph; nothing when a line does not parse or names an input that is not there.
std::optional<Graph> ParsePackage(std::span<const std::uint8_t> text);
std::optional<Pattern> FindPattern(const std::string& name);

std::vector<std::uint8_t> Write(const Graph& graph);
// Nothing when the block is short, damaged, or its nodes name what is not there.
std::optional<Graph> Read(const std::uint8_t* data, std::size_t size);
// The size the block states, or 0 when it has no header.
std::size_t ReadStatedSize(const void* data);
} // namespace SubstanceKitData
