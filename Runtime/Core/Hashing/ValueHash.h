// A 64-bit FNV-1a hash over the bytes of plain values, added one after another: a cheap fingerprint of what a thing
// was made from, to tell whether it changed. No defence against chosen input. Any thread; one hash to one caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

class ValueHash final
{
public:
    template <class T>
    void Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (const unsigned char byte : bytes)
            m_Hash = (m_Hash ^ byte) * 0x100000001b3ull;
    }
    // The characters and then the length, so that texts added one after another cannot run into each other.
    void AddText(const std::string& text)
    {
        for (const char c : text)
            Add(c);
        Add(text.size());
    }
    // A block of bytes eight at a time, for large blocks such as vertices: each word is mixed in by a step that
    // maps the hash one to one, so that a block that differs from another in one word never hashes alike. The step
    // ends in a second multiply: without it a change of a word's top bit leaves the same few bits changed whatever
    // the hash was, and a like change of the next word undoes it. Then the length, as texts have it.
    void AddBytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t at = 0;
        for (; at + 8 <= size; at += 8)
        {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, 8);
            m_Hash = (m_Hash ^ word) * 0x100000001b3ull;
            m_Hash ^= m_Hash >> 29;
            m_Hash *= 0xbf58476d1ce4e5b9ull;
        }
        for (; at < size; ++at)
            Add(bytes[at]);
        Add(size);
    }
    std::uint64_t Get() const { return m_Hash; }

private:
    std::uint64_t m_Hash = 0xcbf29ce484222325ull;
};
