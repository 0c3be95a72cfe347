// A piece of YAML that knows which file it came from, so that a mistake in it can be reported with file and line.
#pragma once

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

// Stops the build. The text is ready to be shown.
class BuildError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SourceNode
{
public:
    struct Entry;

    // A node that is absent.
    SourceNode() = default;
    // Fields that the builder made itself.
    explicit SourceNode(const YAML::Node& node) : SourceNode(node, "(generated)") {}
    SourceNode(const SourceNode&) = default;
    // Assigning to a YAML node would change the document it belongs to.
    SourceNode& operator=(const SourceNode&) = delete;

    static SourceNode Load(const std::filesystem::path& path);
    // A file that is no YAML, such as a shader text; a mistake in it is reported at its first line.
    static SourceNode ForFile(const std::filesystem::path& path) { return {YAML::Node(), path}; }

    bool IsPresent() const { return m_Node.IsDefined() && !m_Node.IsNull(); }
    bool IsScalar() const { return IsPresent() && m_Node.IsScalar(); }
    bool IsMap() const { return IsPresent() && m_Node.IsMap(); }

    // These fail on a node of another kind. One that is absent has no items or entries.
    std::string GetText() const { return As<std::string>("a text"); }
    std::vector<SourceNode> GetItems() const;
    std::vector<Entry> GetEntries() const;
    Entry GetOnlyEntry() const;
    SourceNode operator[](const std::string& key) const;

    template <class T>
    T As(const std::string& expected) const
    {
        T value{};
        if (!IsPresent() || !YAML::convert<T>::decode(m_Node, value))
            Fail("expected " + expected);
        return value;
    }

    // A map with these keys taken out.
    SourceNode Without(std::initializer_list<std::string_view> keys) const;
    // The entries of a map with those keys.
    SourceNode Only(std::initializer_list<std::string_view> keys) const;
    void AllowOnly(std::initializer_list<std::string_view> keys) const;

    [[noreturn]] void Fail(const std::string& message) const;

private:
    SourceNode(const YAML::Node& node, std::string file) : m_Node(node), m_File(std::move(file)) {}

    YAML::Node m_Node;
    std::string m_File;
};

struct SourceNode::Entry
{
    SourceNode key;
    SourceNode value;
};
