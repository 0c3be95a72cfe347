/*
 * Gathers packages into one graph per handle and links it into a block of data. Pushing appends a
 * package's graph and renames identifiers already taken; composites are added as further nodes,
 * while selections and constants are only noted by identifier. Linking applies those notes to a
 * copy of the graph and stores the written block in the handle. Composites, selections and
 * constants must name something already in the graph, so the packages they refer to are pushed
 * first.
 */
#include "Graphics/Procedural/SubstanceKit.h"
#include "Graphics/Procedural/SubstanceKitData.h"

#include <algorithm>
#include <map>
#include <set>

using namespace SubstanceKitData;

struct SubstanceLinkerContext
{
    SubstanceLinkerCollisionCallback callback = nullptr;
};

// Owns its graph and linked block but borrows the context, which must outlive the pushes made
// through the handle, since renamed identifiers are reported through it.
struct SubstanceLinkerHandle
{
    SubstanceLinkerContext* context = nullptr;
    Graph graph;
    std::set<std::uint32_t> selected;
    // Values by input identifier, kept apart from the graph so that its inputs hold on to their
    // defaults.
    std::map<std::uint32_t, std::array<int, 4>> constants;
    std::vector<std::uint8_t> linked;
};

namespace
{
// One past the highest identifier in use, so 2 and 7 give 8; gaps are not filled. An empty graph
// gives 1, as 0 marks an empty input slot.
std::uint32_t NextInputIdentifier(const Graph& graph)
{
    std::uint32_t next = 1;
    for (const Input& input : graph.inputs)
        next = std::max(next, input.identifier + 1);
    return next;
}

std::uint32_t NextNodeIdentifier(const Graph& graph)
{
    std::uint32_t next = 1;
    for (const Node& node : graph.nodes)
        next = std::max(next, node.identifier + 1);
    return next;
}

// The result points into the vector of nodes, so it must not be kept across an insertion.
const Node* FindNode(const Graph& graph, std::uint32_t identifier)
{
    for (const Node& node : graph.nodes)
    {
        if (node.identifier == identifier)
            return &node;
    }
    return nullptr;
}

Input* FindInput(Graph& graph, std::uint32_t identifier)
{
    for (Input& input : graph.inputs)
    {
        if (input.identifier == identifier)
            return &input;
    }
    return nullptr;
}

void Report(const SubstanceLinkerHandle& handle, int kind, std::uint32_t oldIdentifier, std::uint32_t newIdentifier)
{
    if (handle.context->callback)
        handle.context->callback(kind, oldIdentifier, newIdentifier);
}
} // namespace

int substanceLinkerContextInit(SubstanceLinkerContext** context, unsigned version, unsigned)
{
    if (context == nullptr)
        return kSubstanceErrorArgument;
    if (version != kSubstanceLinkerVersion)
        return kSubstanceErrorVersion;
    *context = new SubstanceLinkerContext;
    return 0;
}

int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, int kind,
                                      SubstanceLinkerCollisionCallback callback)
{
    if (context == nullptr || kind != kSubstanceLinkerCallbackIdentifierCollision)
        return kSubstanceErrorArgument;
    context->callback = callback;
    return 0;
}

int substanceLinkerContextRelease(SubstanceLinkerContext* context)
{
    if (context == nullptr)
        return kSubstanceErrorArgument;
    delete context;
    return 0;
}

int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context)
{
    if (handle == nullptr || context == nullptr)
        return kSubstanceErrorArgument;
    *handle = new SubstanceLinkerHandle;
    (*handle)->context = context;
    return 0;
}

int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceErrorArgument;
    delete handle;
    return 0;
}

// Identifiers that another package took already are given new ones, and the callback hears of each.
int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data, std::size_t size)
{
    if (handle == nullptr || data == nullptr)
        return kSubstanceErrorArgument;
    std::optional<Graph> package = ParsePackage({static_cast<const std::uint8_t*>(data), size});
    if (!package)
        return kSubstanceErrorPackage;
    Graph& graph = handle->graph;
    std::map<std::uint32_t, std::uint32_t> renamedInputs;
    // Starts past the identifiers of both graphs, so a new one cannot meet an input still to come
    // in the package. With inputs 1 and 2 here and 2 and 3 in the package, the package's 2 becomes
    // 4 and its 3 stays.
    std::uint32_t nextInput = std::max(NextInputIdentifier(graph), NextInputIdentifier(*package));
    for (Input& input : package->inputs)
    {
        if (FindInput(graph, input.identifier) == nullptr)
            continue;
        renamedInputs[input.identifier] = nextInput;
        Report(*handle, kSubstanceLinkerInputIdentifier, input.identifier, nextInput);
        input.identifier = nextInput++;
    }
    std::uint32_t nextNode = std::max(NextNodeIdentifier(graph), NextNodeIdentifier(*package));
    for (Node& node : package->nodes)
    {
        // Runs before the test below can skip the node, because a node that keeps its own
        // identifier may still read a renamed input.
        for (std::uint32_t& input : node.inputs)
        {
            if (auto renamed = renamedInputs.find(input); renamed != renamedInputs.end())
                input = renamed->second;
        }
        if (FindNode(graph, node.identifier) == nullptr)
            continue;
        // The callback runs before the package joins the handle's graph, so the new identifier
        // cannot be selected from inside it.
        Report(*handle, kSubstanceLinkerOutputIdentifier, node.identifier, nextNode);
        node.identifier = nextNode++;
    }
    graph.inputs.insert(graph.inputs.end(), package->inputs.begin(), package->inputs.end());
    graph.nodes.insert(graph.nodes.end(), package->nodes.begin(), package->nodes.end());
    return 0;
}

int substanceLinkerHandleCreateOutputComposite(SubstanceLinkerHandle* handle, unsigned* identifier, int format, int,
                                               int, const SubstanceLinkerChannel channels[4], int levelFlag)
{
    if (handle == nullptr || identifier == nullptr || channels == nullptr)
        return kSubstanceErrorArgument;
    if (format != kSubstancePixelRGBA8 && format != kSubstancePixelPVRTC4)
        return kSubstanceErrorFormat;
    Node node;
    node.kind = kNodeComposite;
    node.format = static_cast<std::uint32_t>(format);
    node.levels = levelFlag != 0;
    for (std::size_t i = 0; i < node.channels.size(); ++i)
    {
        // Sources must already be in the graph, which puts a composite after what it reads; Read
        // refuses linked data in any other order. A source may itself be a composite.
        if (channels[i].channel > 3 || FindNode(handle->graph, channels[i].output) == nullptr)
            return kSubstanceErrorUnknownIdentifier;
        node.channels[i] = {channels[i].output, channels[i].channel, channels[i].levelLow, channels[i].levelHigh};
    }
    node.identifier = NextNodeIdentifier(handle->graph);
    // Added last, so a refused channel leaves the graph unchanged.
    handle->graph.nodes.push_back(node);
    *identifier = node.identifier;
    return 0;
}

int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, int mode, unsigned identifier)
{
    if (handle == nullptr)
        return kSubstanceErrorArgument;
    if (mode == Substance_Linker_Select_UnselectAll)
    {
        handle->selected.clear();
        return 0;
    }
    if (mode != Substance_Linker_Select_Select)
        return kSubstanceErrorArgument;
    if (FindNode(handle->graph, identifier) == nullptr)
        return kSubstanceErrorUnknownIdentifier;
    handle->selected.insert(identifier);
    return 0;
}

int substanceLinkerHandleSetConstantInput(SubstanceLinkerHandle* handle, unsigned identifier, const int values[4])
{
    if (handle == nullptr || values == nullptr)
        return kSubstanceErrorArgument;
    if (FindInput(handle->graph, identifier) == nullptr)
        return kSubstanceErrorUnknownIdentifier;
    // A later call for the same input replaces the values. They reach the block at the next link.
    handle->constants[identifier] = {values[0], values[1], values[2], values[3]};
    return 0;
}

int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const std::uint8_t** data, std::size_t* size)
{
    if (handle == nullptr || data == nullptr || size == nullptr)
        return kSubstanceErrorArgument;
    // Works on a copy, so the handle can take more packages, selections or constants and be linked
    // again.
    Graph linked = handle->graph;
    // Nothing selected keeps everything; a selected output keeps the composites made over it.
    std::set<std::uint32_t> kept = handle->selected;
    // One pass is enough, as composites follow their sources. With pattern 1 selected, composite 5
    // reading 1 and composite 6 reading 5, the set grows from 1 to 1, 5 and 6. A single kept
    // source among the four channels suffices.
    for (const Node& node : linked.nodes)
    {
        const auto readsKept = [&](const Channel& channel) { return kept.contains(channel.source); };
        if (node.kind == kNodeComposite && std::ranges::any_of(node.channels, readsKept))
            kept.insert(node.identifier);
    }
    if (handle->selected.empty())
    {
        for (const Node& node : linked.nodes)
            kept.insert(node.identifier);
    }
    for (Input& input : linked.inputs)
    {
        auto constant = handle->constants.find(input.identifier);
        if (constant == handle->constants.end())
            continue;
        input.constant = true;
        for (std::size_t i = 0; i < input.value.size(); ++i)
            input.value[i] = static_cast<float>(constant->second[i]);
    }
    // Only the selected list is narrowed. The other nodes are still written, because a kept
    // composite may read them. The set gives each identifier once, in ascending order.
    linked.selected.assign(kept.begin(), kept.end());
    // Replaces the block of an earlier link, so pointers from that link must no longer be used.
    handle->linked = Write(linked);
    *data = handle->linked.data();
    *size = handle->linked.size();
    return 0;
}
