// What a native plug-in sends to a script: the path of a game object, a method name and an argument. Values are
// deep copies that own their text and elements, so a message outlives whatever the plug-in handed over. Any thread
// may make one; only the main thread turns one into managed objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A private copy of some bytes with their length; empty text has no bytes at all.
class CountedString
{
public:
    CountedString() = default;
    explicit CountedString(std::string_view text) : m_Text(text) {}

    std::int32_t GetLength() const { return static_cast<std::int32_t>(m_Text.size()); }
    // Null for the empty string; otherwise the bytes followed by a NUL.
    const char* GetData() const { return m_Text.empty() ? nullptr : m_Text.c_str(); }
    std::string_view GetText() const { return m_Text; }

private:
    std::string m_Text;
};

enum class PluginMessageValueType : std::int32_t
{
    None = 0,
    Integer = 2,
    Float = 3,
    String = 4,
    Array = 5,
};

struct PluginMessageValue
{
    PluginMessageValueType type = PluginMessageValueType::None;
    std::int32_t integerValue = -1;
    float floatValue = -1.0f;
    CountedString stringValue;
    std::vector<PluginMessageValue> arrayValue;
};

struct PluginMessage
{
    CountedString objectName;
    CountedString methodName;
    PluginMessageValue argument;
};
