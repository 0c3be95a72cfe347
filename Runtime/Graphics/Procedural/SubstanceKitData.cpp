/*
 * Moves the kit's graphs between three forms: package text, the Graph in memory and the block of
 * linked data. Package text parses into a graph with nothing selected; a graph is written as a
 * flat run of words and read back with its references checked. Writer and reader walk the same
 * fields in the same order, so a change to one needs the same change in the other and in the word
 * counts below. Parsing and reading give no partial graph: the first thing they refuse ends the
 * call.
 */
#include "Graphics/Procedural/SubstanceKitData.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>

namespace SubstanceKitData
{
namespace
{
constexpr const char* kPackageHeader = "substance-package 1";
// Bounds a parsed package to 65536 inputs and outputs together, and a linked block to that many of
// each.
constexpr std::size_t kMaxElements = 1 << 16;
// Identifier and kind, pattern, four inputs, format and level flag, then four channels of four
// words: 25 words or 100 bytes. Patterns and composites both take the full record, so a block's
// size follows from its counts.
constexpr std::size_t kNodeWords = 2 + 1 + 4 + 2 + 4 * 4;
constexpr std::size_t kInputWords = 4 + 4;

struct PatternName
{
    const char* name;
    Pattern pattern;
};
constexpr PatternName kPatterns[] = {
    {"solid", kPatternSolid},     {"gradient", kPatternGradient}, {"checker", kPatternChecker},
    {"stripes", kPatternStripes}, {"noise", kPatternNoise},
};

// The graph does not keep the name, so the role is what marks a special input from here on.
std::uint32_t RoleOf(const std::string& name)
{
    if (name == "$outputsize")
        return kRoleOutputSize;
    if (name == "$randomseed")
        return kRoleRandomSeed;
    return kRoleNone;
}

// Appends the low byte first whatever the machine's own byte order: 0x10001 becomes 01 00 01 00.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(word >> shift));
}

void PutFloat(std::vector<std::uint8_t>& out, float value)
{
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    PutWord(out, word);
}

// Reads words in order from a block it does not own. Word and Float do not check for the end
// themselves, so a caller asks Has for the whole run first.
class WordReader
{
public:
    WordReader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}

    bool Has(std::size_t words) const { return m_Position + words * 4 <= m_Size; }
    std::uint32_t Word()
    {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word |= static_cast<std::uint32_t>(m_Data[m_Position + i]) << (8 * i);
        m_Position += 4;
        return word;
    }
    float Float()
    {
        const std::uint32_t word = Word();
        float value = 0.0f;
        std::memcpy(&value, &word, sizeof(value));
        return value;
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Position = 0;
};
} // namespace

std::optional<Pattern> FindPattern(const std::string& name)
{
    for (const PatternName& entry : kPatterns)
    {
        if (name == entry.name)
            return entry.pattern;
    }
    return std::nullopt;
}

std::optional<Graph> ParsePackage(std::span<const std::uint8_t> text)
{
    std::istringstream stream(std::string(text.begin(), text.end()));
    std::string line;
    // The first line must match in full: a trailing space or carriage return is enough to refuse
    // the package, as is empty text.
    if (!std::getline(stream, line) || line != kPackageHeader)
        return std::nullopt;
    Graph graph;
    std::set<std::uint32_t> inputIDs;
    std::set<std::uint32_t> outputIDs;
    while (std::getline(stream, line))
    {
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind))
            continue;
        if (kind == "input")
        {
            Input input;
            std::string name;
            if (!(words >> input.identifier >> name >> input.internalType))
                return std::nullopt;
            for (float& component : input.value)
            {
                if (!(words >> component))
                    return std::nullopt;
            }
            input.role = RoleOf(name);
            // Identifier 0 is refused because 0 in a node's input slot means that the slot is
            // empty. Inputs and outputs have separate sets, so input 3 and output 3 may both
            // exist.
            if (input.identifier == 0 || !inputIDs.insert(input.identifier).second)
                return std::nullopt;
            graph.inputs.push_back(input);
        }
        else if (kind == "output")
        {
            Node node;
            std::string pattern;
            if (!(words >> node.identifier >> pattern))
                return std::nullopt;
            const std::optional<Pattern> found = FindPattern(pattern);
            if (!found || node.identifier == 0 || !outputIDs.insert(node.identifier).second)
                return std::nullopt;
            node.pattern = *found;
            std::size_t count = 0;
            std::uint32_t input = 0;
            while (words >> input)
            {
                // Refuses a fifth input, and one whose line has not come yet: inputs must stand
                // above the outputs that use them. Slots left over stay 0.
                if (count == node.inputs.size() || !inputIDs.contains(input))
                    return std::nullopt;
                node.inputs[count++] = input;
            }
            // The loop also ends at a word that is not a number. In "output 5 solid 1 x" the
            // stream stops at the x, short of its end, and the package is refused.
            if (!words.eof())
                return std::nullopt;
            graph.nodes.push_back(node);
        }
        else
        {
            return std::nullopt;
        }
        if (graph.inputs.size() + graph.nodes.size() > kMaxElements)
            return std::nullopt;
    }
    return graph;
}

std::vector<std::uint8_t> Write(const Graph& graph)
{
    std::vector<std::uint8_t> out;
    PutWord(out, kMagic);
    // Holds the place of the total size, which is known only once the rest is written.
    PutWord(out, 0);
    PutWord(out, static_cast<std::uint32_t>(graph.inputs.size()));
    PutWord(out, static_cast<std::uint32_t>(graph.nodes.size()));
    PutWord(out, static_cast<std::uint32_t>(graph.selected.size()));
    for (const Input& input : graph.inputs)
    {
        PutWord(out, input.identifier);
        PutWord(out, static_cast<std::uint32_t>(input.internalType));
        PutWord(out, input.role);
        PutWord(out, input.constant ? 1 : 0);
        for (float component : input.value)
            PutFloat(out, component);
    }
    for (const Node& node : graph.nodes)
    {
        PutWord(out, node.identifier);
        PutWord(out, node.kind);
        PutWord(out, node.pattern);
        for (std::uint32_t input : node.inputs)
            PutWord(out, input);
        PutWord(out, node.format);
        PutWord(out, node.levels ? 1 : 0);
        for (const Channel& channel : node.channels)
        {
            PutWord(out, channel.source);
            PutWord(out, channel.channel);
            PutFloat(out, channel.low);
            PutFloat(out, channel.high);
        }
    }
    for (std::uint32_t selected : graph.selected)
        PutWord(out, selected);
    const auto size = static_cast<std::uint32_t>(out.size());
    // Bytes 4 to 7 are the second word. One input, one node and one selected identifier give 20 +
    // 32 + 100 + 4 = 156.
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return out;
}

std::size_t ReadStatedSize(const void* data)
{
    if (data == nullptr)
        return 0;
    // Nothing tells how long the block is, so the caller must make sure that 8 bytes can be read.
    WordReader reader(static_cast<const std::uint8_t*>(data), 2 * 4);
    if (reader.Word() != kMagic)
        return 0;
    return reader.Word();
}

std::optional<Graph> Read(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr)
        return std::nullopt;
    WordReader reader(data, size);
    // The header's length is confirmed before the first Word call, and each call moves on by one
    // word, so the order matters. A buffer longer than the stated size is refused too.
    if (!reader.Has(kHeaderWords) || reader.Word() != kMagic || reader.Word() != size)
        return std::nullopt;
    const std::size_t inputCount = reader.Word();
    const std::size_t nodeCount = reader.Word();
    const std::size_t selectedCount = reader.Word();
    // One length check covers all the records, and the loops below then read without checking. The
    // counts are capped first so that the products stay small.
    if (inputCount > kMaxElements || nodeCount > kMaxElements || selectedCount > nodeCount ||
        !reader.Has(inputCount * kInputWords + nodeCount * kNodeWords + selectedCount))
        return std::nullopt;
    Graph graph;
    std::set<std::uint32_t> inputIDs;
    std::set<std::uint32_t> nodeIDs;
    for (std::size_t i = 0; i < inputCount; ++i)
    {
        Input input;
        input.identifier = reader.Word();
        input.internalType = static_cast<std::int32_t>(reader.Word());
        input.role = reader.Word();
        input.constant = reader.Word() != 0;
        for (float& component : input.value)
            component = reader.Float();
        inputIDs.insert(input.identifier);
        graph.inputs.push_back(input);
    }
    for (std::size_t i = 0; i < nodeCount; ++i)
    {
        Node node;
        node.identifier = reader.Word();
        node.kind = static_cast<NodeKind>(reader.Word());
        node.pattern = static_cast<Pattern>(reader.Word());
        for (std::uint32_t& input : node.inputs)
            input = reader.Word();
        node.format = reader.Word();
        node.levels = reader.Word() != 0;
        for (Channel& channel : node.channels)
        {
            channel.source = reader.Word();
            channel.channel = reader.Word();
            channel.low = reader.Float();
            channel.high = reader.Float();
        }
        if (node.kind == kNodePattern)
        {
            // The cast takes whatever word was stored, so unknown patterns are turned away here.
            if (node.pattern > kPatternNoise)
                return std::nullopt;
            for (std::uint32_t input : node.inputs)
            {
                if (input != 0 && !inputIDs.contains(input))
                    return std::nullopt;
            }
        }
        else if (node.kind == kNodeComposite)
        {
            // A composite reads only nodes before it, so no chain can loop.
            for (const Channel& channel : node.channels)
            {
                if (channel.channel > 3 || !nodeIDs.contains(channel.source))
                    return std::nullopt;
            }
        }
        else
        {
            return std::nullopt;
        }
        // The identifier joins the set after the channels were checked, so a composite cannot name
        // itself. Repeats are refused because channels and the selection refer to nodes by
        // identifier.
        if (!nodeIDs.insert(node.identifier).second)
            return std::nullopt;
        graph.nodes.push_back(node);
    }
    for (std::size_t i = 0; i < selectedCount; ++i)
    {
        const std::uint32_t selected = reader.Word();
        if (!nodeIDs.contains(selected))
            return std::nullopt;
        graph.selected.push_back(selected);
    }
    return graph;
}
} // namespace SubstanceKitData
