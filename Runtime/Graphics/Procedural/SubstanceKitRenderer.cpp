/*
 * Renders procedural textures on the CPU from a graph of pattern and composite nodes. A handle is
 * made from the packed data, takes input values, renders the wanted outputs and then lends out
 * pointers to the images it keeps. Each pixel is found by recursion from the output node down to
 * the patterns; the mip chain follows, and last the optional PVRTC encoding. A new input value
 * shows only after another render. Nothing here locks a handle, so callers must keep calls on the
 * same one from overlapping.
 */
#include "Graphics/Procedural/SubstanceKit.h"
#include "Graphics/Procedural/SubstanceKitData.h"
#include "Graphics/Procedural/SubstanceKitPVRTC.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace SubstanceKitData;

namespace
{
using Color = std::array<float, 4>;

// Sides reach at most 1 << 11 = 2048, so the byte count of the largest level, 2048 * 2048 * 4,
// still fits an int.
constexpr int kLargestLog2Side = 11;
constexpr int kChannels = 4;

// The pixels hold the whole mip chain back to back, largest level first, while width and height
// describe the largest level alone.
struct RenderedImage
{
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    int format = kSubstancePixelRGBA8;
};
} // namespace

// Carries no state: a handle keeps no pointer to its context, and rendering reads the handle
// alone.
struct SubstanceContext
{
};

struct SubstanceHandle
{
    Graph graph;
    // Positions in graph.inputs of the inputs that are not constants, in descriptor order.
    std::vector<std::size_t> listedInputs;
    // Keyed by output identifier. Map entries do not move, so pixels lent for one output survive
    // the rendering of another.
    std::map<std::uint32_t, RenderedImage> rendered;
    int renders = 0;
    std::uintptr_t lastThread = 0;
};

namespace
{
const Input* FindInput(const Graph& graph, std::uint32_t identifier)
{
    for (const Input& input : graph.inputs)
    {
        if (input.identifier == identifier)
            return &input;
    }
    return nullptr;
}

const Node* FindNode(const Graph& graph, std::uint32_t identifier)
{
    for (const Node& node : graph.nodes)
    {
        if (node.identifier == identifier)
            return &node;
    }
    return nullptr;
}

// Identifier 0 means no input. That and an unknown identifier both give four zeros, alpha
// included.
Color ValueOf(const Graph& graph, std::uint32_t identifier)
{
    const Input* input = identifier != 0 ? FindInput(graph, identifier) : nullptr;
    return input ? input->value : Color{};
}

// Rounds to a whole count from 1 to 4096: 2.5 gives 3, while -4 and NaN give 1. The upper bound
// keeps products such as x * count * 2 within an int.
int CountOf(const Graph& graph, std::uint32_t identifier)
{
    const float value = ValueOf(graph, identifier)[0];
    return std::isfinite(value) ? std::clamp(static_cast<int>(std::lround(value)), 1, 1 << 12) : 1;
}

// Infinity becomes 0 just as NaN does, not 1. The bounded result is what makes the later
// conversion to a byte well defined.
float Unit(float value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// Depends on its arguments alone, so every pixel of a noise cell gets the same grey and a render
// can be repeated. The shifts fold high bits into the low byte, the part the caller uses.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// The meaning of the node's inputs depends on the pattern: two colours and a count for checker and
// stripes, but a seed and a cell count for noise.
Color EvaluatePattern(const Graph& graph, const Node& node, int x, int y, int width, int height)
{
    const Color first = ValueOf(graph, node.inputs[0]);
    const Color second = ValueOf(graph, node.inputs[1]);
    switch (node.pattern)
    {
    case kPatternGradient: {
        // Samples at the pixel's centre: with a height of 4, t runs from 0.125 to 0.875, so
        // neither end colour is reached exactly.
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        Color color{};
        for (int c = 0; c < kChannels; ++c)
            color[c] = first[c] + (second[c] - first[c]) * t;
        return color;
    }
    case kPatternChecker: {
        const int tiles = CountOf(graph, node.inputs[2]);
        // With 2 tiles on a width of 4, x = 3 and y = 0 give cell 1 + 0, which is odd and takes
        // the second colour.
        const int cell = x * tiles / width + y * tiles / height;
        return cell % 2 == 0 ? first : second;
    }
    case kPatternStripes: {
        const int count = CountOf(graph, node.inputs[2]);
        // The count is of stripe pairs: 2 on a width of 8 makes four stripes, each two pixels
        // wide.
        return (x * count * 2 / width) % 2 == 0 ? first : second;
    }
    case kPatternNoise: {
        // The seed is bounded and goes through a signed 64-bit integer because converting a
        // negative float straight to unsigned is undefined; -1 wraps to 0xFFFFFFFF.
        const float seedValue = std::isfinite(first[0]) ? std::clamp(first[0], -1e9f, 1e9f) : 0.0f;
        const auto seed = static_cast<std::uint32_t>(static_cast<std::int64_t>(seedValue));
        const int cells = CountOf(graph, node.inputs[1]);
        const std::uint32_t h =
            Hash(static_cast<std::uint32_t>(x * cells / width), static_cast<std::uint32_t>(y * cells / height), seed);
        const float grey = static_cast<float>(h & 0xFFu) / 255.0f;
        return {grey, grey, grey, 1.0f};
    }
    case kPatternSolid:
    default:
        return first;
    }
}

// A composite evaluates a source afresh for each channel, even when several channels name the same
// node. The recursion ends only if the links between nodes form no loop.
Color Evaluate(const Graph& graph, const Node& node, int x, int y, int width, int height)
{
    if (node.kind == kNodePattern)
        return EvaluatePattern(graph, node, x, y, width, height);
    Color color{};
    for (int c = 0; c < kChannels; ++c)
    {
        const Channel& channel = node.channels[c];
        const Node* source = FindNode(graph, channel.source);
        const float value = source ? Unit(Evaluate(graph, *source, x, y, width, height)[channel.channel]) : 0.0f;
        // A missing source counts as 0, which levels turn into low. Low may exceed high to invert:
        // 1 and 0 map 0.25 to 0.75. The result is not clamped here; the parent node or Render does
        // that.
        color[c] = node.levels ? channel.low + (channel.high - channel.low) * value : value;
    }
    return color;
}

// Every level, each the average of the four pixels above it.
void AppendMipChain(RenderedImage& image)
{
    int width = image.width;
    int height = image.height;
    // A byte offset into the pixels, not a level number. Offsets are used because the resize below
    // may move the buffer.
    std::size_t level = 0;
    while (width > 1 || height > 1)
    {
        const int nextWidth = std::max(width / 2, 1);
        const int nextHeight = std::max(height / 2, 1);
        const std::size_t next = image.pixels.size();
        image.pixels.resize(next + static_cast<std::size_t>(nextWidth * nextHeight * kChannels));
        for (int y = 0; y < nextHeight; ++y)
        {
            for (int x = 0; x < nextWidth; ++x)
            {
                for (int c = 0; c < kChannels; ++c)
                {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                    {
                        for (int dx = 0; dx < 2; ++dx)
                        {
                            // The clamp repeats the last row or column once a side is down to 1: a
                            // 4 x 1 level samples its single row twice, so the divisor stays 4.
                            const int sx = std::min(x * 2 + dx, width - 1);
                            const int sy = std::min(y * 2 + dy, height - 1);
                            sum += image.pixels[level + static_cast<std::size_t>((sy * width + sx) * kChannels + c)];
                        }
                    }
                    image.pixels[next + static_cast<std::size_t>((y * nextWidth + x) * kChannels + c)] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        level = next;
        width = nextWidth;
        height = nextHeight;
    }
}

// Every level of the chain, largest first, re-encoded in place.
void EncodePVRTC(RenderedImage& image)
{
    // The encoded blocks go to a vector of their own, since the RGBA levels are still being read.
    // The halving here must match AppendMipChain, or the offset would miss the start of a level.
    std::vector<std::uint8_t> encoded;
    std::size_t offset = 0;
    int width = image.width;
    int height = image.height;
    for (;;)
    {
        SubstanceKitPVRTC::AppendLevel(image.pixels.data() + offset, width, height, encoded);
        offset += static_cast<std::size_t>(width * height * kChannels);
        // Tested after encoding, so a 1 x 1 image still yields its one level.
        if (width == 1 && height == 1)
            break;
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    image.pixels = std::move(encoded);
    image.format = kSubstancePixelPVRTC4;
}

RenderedImage Render(const Graph& graph, const Node& node, int width, int height)
{
    RenderedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width * height * kChannels));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const Color color = Evaluate(graph, node, x, y, width, height);
            for (int c = 0; c < kChannels; ++c)
                image.pixels[static_cast<std::size_t>((y * width + x) * kChannels + c)] =
                    static_cast<std::uint8_t>(std::lround(Unit(color[c]) * 255.0f));
        }
    }
    // Mips are averaged from RGBA bytes, so the chain must be complete before encoding. Pattern
    // nodes stay RGBA8 whatever their format says.
    AppendMipChain(image);
    if (node.kind == kNodeComposite && node.format == kSubstancePixelPVRTC4)
        EncodePVRTC(image);
    return image;
}

// Truncates rather than rounds: 9.7 gives 9. A value that is not finite leaves the size at the
// fallback.
int Log2Side(float value, int fallback)
{
    return std::isfinite(value) ? std::clamp(static_cast<int>(value), 0, kLargestLog2Side) : fallback;
}
} // namespace

int substanceContextInit(SubstanceContext** context)
{
    if (context == nullptr)
        return kSubstanceErrorArgument;
    *context = new SubstanceContext;
    return 0;
}

int substanceContextRelease(SubstanceContext* context)
{
    if (context == nullptr)
        return kSubstanceErrorArgument;
    delete context;
    return 0;
}

// A size of 0 means that the data states its own. The caller's handle pointer is written only on
// success.
int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* data, std::size_t size, void*)
{
    if (handle == nullptr || context == nullptr || data == nullptr)
        return kSubstanceErrorArgument;
    if (size == 0)
        size = ReadStatedSize(data);
    std::optional<Graph> graph = Read(static_cast<const std::uint8_t*>(data), size);
    if (!graph)
        return kSubstanceErrorLinkedData;
    auto* made = new SubstanceHandle;
    made->graph = std::move(*graph);
    for (std::size_t i = 0; i < made->graph.inputs.size(); ++i)
    {
        if (!made->graph.inputs[i].constant)
            made->listedInputs.push_back(i);
    }
    *handle = made;
    return 0;
}

int substanceHandleGetInputDesc(SubstanceHandle* handle, unsigned index, SubstanceInputDesc* desc)
{
    if (handle == nullptr || desc == nullptr)
        return kSubstanceErrorArgument;
    if (index >= handle->listedInputs.size())
        return kSubstanceErrorIndex;
    // The index counts only inputs that are not constant: with constant, A, constant, B, index 1
    // leads to position 3, which is B.
    const Input& input = handle->graph.inputs[handle->listedInputs[index]];
    desc->identifier = input.identifier;
    desc->internalType = input.internalType;
    return 0;
}

int substanceHandleSetInput(SubstanceHandle* handle, unsigned index, const float values[4])
{
    if (handle == nullptr || values == nullptr)
        return kSubstanceErrorArgument;
    if (index >= handle->listedInputs.size())
        return kSubstanceErrorIndex;
    Input& input = handle->graph.inputs[handle->listedInputs[index]];
    // Four floats are read whatever the input's type, so the caller's array must be that long.
    std::copy(values, values + 4, input.value.begin());
    return 0;
}

int substanceHandleRender(SubstanceHandle* handle, const unsigned* outputs, std::size_t count, int log2Width,
                          int log2Height)
{
    if (handle == nullptr || (count != 0 && outputs == nullptr))
        return kSubstanceErrorArgument;
    const Graph& graph = handle->graph;
    int widthLog2 = std::clamp(log2Width, 0, kLargestLog2Side);
    int heightLog2 = std::clamp(log2Height, 0, kLargestLog2Side);
    // An input with the output size role overrides the size passed in, and constant inputs count
    // too. If there are several, the last one wins.
    for (const Input& input : graph.inputs)
    {
        if (input.role == kRoleOutputSize)
        {
            widthLog2 = Log2Side(input.value[0], widthLog2);
            heightLog2 = Log2Side(input.value[1], heightLog2);
        }
    }
    std::vector<std::uint32_t> wanted(outputs, outputs + count);
    if (count == 0)
        wanted = graph.selected;
    // All identifiers are checked before the first render, so a failed call leaves the earlier
    // images and the statistics as they were.
    for (std::uint32_t output : wanted)
    {
        if (std::find(graph.selected.begin(), graph.selected.end(), output) == graph.selected.end())
            return kSubstanceErrorUnknownIdentifier;
    }
    // Relies on every selected identifier having a node. Rendering an output again replaces its
    // image and ends the life of pixels lent before.
    for (std::uint32_t output : wanted)
        handle->rendered[output] = Render(graph, *FindNode(graph, output), 1 << widthLog2, 1 << heightLog2);
    // Counts calls, not outputs.
    ++handle->renders;
    // The cast through void* takes both kinds of pthread_t, pointer and integer.
    handle->lastThread = reinterpret_cast<std::uintptr_t>(reinterpret_cast<void*>(pthread_self()));
    return 0;
}

int substanceHandleGetOutput(SubstanceHandle* handle, unsigned output, SubstanceRenderedOutput* rendered)
{
    if (handle == nullptr || rendered == nullptr)
        return kSubstanceErrorArgument;
    auto found = handle->rendered.find(output);
    if (found == handle->rendered.end())
        return kSubstanceErrorUnknownIdentifier;
    // The handle keeps ownership: the pointer lasts until this output is rendered again or the
    // handle is released. The size covers all levels of the chain.
    rendered->pixels = found->second.pixels.data();
    rendered->size = found->second.pixels.size();
    rendered->width = found->second.width;
    rendered->height = found->second.height;
    rendered->format = found->second.format;
    rendered->mipCount = 0;
    return 0;
}

int substanceHandleGetRenderStatistics(SubstanceHandle* handle, int* renders, std::uintptr_t* lastThread)
{
    if (handle == nullptr || renders == nullptr || lastThread == nullptr)
        return kSubstanceErrorArgument;
    *renders = handle->renders;
    *lastThread = handle->lastThread;
    return 0;
}

int substanceHandleRelease(SubstanceHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceErrorArgument;
    delete handle;
    return 0;
}
