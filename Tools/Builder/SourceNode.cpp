/*
 * Wraps YAML nodes so that each node reached from another carries the file name along. Items,
 * entries and filtered maps are all built with the same file, which lets a failure deep in a
 * document still name its place. Failures end in one function that throws BuildError.
 */
#include "Tools/Builder/SourceNode.h"

#include <algorithm>

namespace
{
[[noreturn]] void FailAt(const std::string& file, const YAML::Mark& mark, const std::string& message)
{
    throw BuildError(file + ':' + std::to_string(std::max(mark.line, 0) + 1) + ": " + message);
}
} // namespace

SourceNode SourceNode::Load(const std::filesystem::path& path)
{
    try
    {
        return {YAML::LoadFile(path), path};
    }
    catch (const YAML::Exception& error)
    {
        // A file that cannot be opened also arrives here, without a mark.
        FailAt(path, error.mark, error.msg);
    }
}

std::vector<SourceNode> SourceNode::GetItems() const
{
    if (IsPresent() && !m_Node.IsSequence())
        Fail("expected a list");
    std::vector<SourceNode> items;
    for (const auto& item : m_Node)
        items.push_back({item, m_File});
    return items;
}

std::vector<SourceNode::Entry> SourceNode::GetEntries() const
{
    if (IsPresent() && !IsMap())
        Fail("expected names with values");
    std::vector<Entry> entries;
    for (const auto& entry : m_Node)
        entries.push_back({{entry.first, m_File}, {entry.second, m_File}});
    return entries;
}

SourceNode::Entry SourceNode::GetOnlyEntry() const
{
    const std::vector<Entry> entries = GetEntries();
    if (entries.size() != 1)
        Fail("expected one class name with its fields");
    return entries.front();
}

SourceNode SourceNode::operator[](const std::string& key) const
{
    // The node is const here, so looking up a missing key does not add it. A missing key or a node
    // that is no map gives an absent node that still knows its file.
    return {IsMap() && m_Node[key] ? m_Node[key] : YAML::Node(), m_File};
}

SourceNode SourceNode::Without(std::initializer_list<std::string_view> keys) const
{
    YAML::Node rest;
    for (const auto& [key, value] : GetEntries())
    {
        // The original nodes are inserted, so they keep their marks and later failures give the
        // right line. When nothing is left over, the result counts as absent.
        if (std::ranges::find(keys, key.GetText()) == keys.end())
            rest.force_insert(key.m_Node, value.m_Node);
    }
    return {rest, m_File};
}

SourceNode SourceNode::Only(std::initializer_list<std::string_view> keys) const
{
    YAML::Node kept;
    for (const auto& [key, value] : GetEntries())
    {
        if (std::ranges::find(keys, key.GetText()) != keys.end())
            kept.force_insert(key.m_Node, value.m_Node);
    }
    return {kept, m_File};
}

void SourceNode::AllowOnly(std::initializer_list<std::string_view> keys) const
{
    // Stops at the first key left over; with none left the loop does nothing.
    for (const Entry& entry : Without(keys).GetEntries())
        entry.key.Fail("unknown key \"" + entry.key.GetText() + '"');
}

void SourceNode::Fail(const std::string& message) const
{
    FailAt(m_File, m_Node.Mark(), message);
}
