// An object's name in one machine word. It points either into the table of common texts, which costs no memory, or at a
// private copy under the owner's memory label. The table lives from runtime initialisation to runtime cleanup, and a
// name that points into it must not be read after that. One thread at a time for each name.
#pragma once

#include "Core/Memory/MemoryLabel.h"

#include <cstdint>
#include <string_view>

class ConstantString
{
public:
    // The empty text.
    ConstantString();
    ConstantString(const ConstantString&) = delete;
    ConstantString& operator=(const ConstantString&) = delete;
    ~ConstantString() { Release(); }

    // `text` may be this string's own. The old text stays when there is no memory for the new one.
    void Assign(std::string_view text, MemoryLabel label);
    // Leaves no value, which reads as the empty text.
    void Release();

    // Never null; valid until the next Assign or Release.
    const char* c_str() const { return m_Value ? reinterpret_cast<const char*>(m_Value & ~kOwnedBit) : ""; }
    std::string_view view() const { return c_str(); }
    bool empty() const { return *c_str() == '\0'; }
    bool OwnsText() const { return (m_Value & kOwnedBit) != 0; }

private:
    static constexpr std::uintptr_t kOwnedBit = 1;

    std::uintptr_t m_Value;
};

// Run by the runtime initialisation and cleanup.
void InitializeCommonStrings();
void CleanupCommonStrings();
