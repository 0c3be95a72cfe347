// An immutable text in engine memory (label String). Copies share the text by reference count, and may be used and
// dropped on different threads; assigning to one never changes the others.
#pragma once

#include "Core/Memory/LabelledAllocator.h"

#include <compare>
#include <memory>
#include <string>
#include <string_view>

class TempString
{
public:
    TempString() = default;
    explicit TempString(std::string_view text) { Assign(text); }

    // Null gives the empty text.
    static TempString FromCString(const char* text) { return TempString(text ? text : ""); }

    void Assign(std::string_view text)
    {
        m_Text = text.empty() ? nullptr : std::allocate_shared<Text>(Allocator(), text);
    }

    const char* c_str() const { return m_Text ? m_Text->c_str() : ""; }
    std::string_view view() const { return m_Text ? std::string_view(*m_Text) : std::string_view(""); }
    operator std::string_view() const { return view(); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return !m_Text; }

    // Bytewise, a prefix first: below, at or above zero.
    int Compare(std::string_view other) const { return view().compare(other); }
    bool operator==(const TempString& other) const { return view() == other.view(); }
    bool operator==(std::string_view other) const { return view() == other; }
    std::strong_ordering operator<=>(const TempString& other) const { return view() <=> other.view(); }

private:
    using Allocator = LabelledAllocator<char, MemoryLabel::String>;
    using Text = std::basic_string<char, std::char_traits<char>, Allocator>;

    std::shared_ptr<const Text> m_Text;
};
