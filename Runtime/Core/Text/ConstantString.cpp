/*
 * Stores a name as a tagged pointer, whose lowest bit tells a counted private block from an entry
 * of the common table. Assign searches the table first and allocates only on a miss; Release frees
 * a private block when its count reaches zero. Until the table exists every search misses, so even
 * common texts get private copies.
 */
#include "Core/Text/ConstantString.h"

#include "Core/Containers/dynamic_array.h"
#include "Core/Memory/LabelledPtr.h"
#include "Core/Process/RuntimeInitializers.h"

#include <atomic>

namespace
{
// In front of an owned text. Its size keeps the text's address even.
struct OwnedHeader
{
    std::atomic<std::uint16_t> references;
    // The MemoryLabel the block was allocated under, kept because Release is given none and must
    // free with it.
    std::uint16_t label;
};

using CommonStringTable = dynamic_array<char*>;

constexpr std::string_view kCommonTexts[] = {"", "TextMesh"};
constexpr AllocationSite kCommonTextSite{"", 63};
constexpr AllocationSite kOwnedTextSite{"", 79};

CommonStringTable* s_CommonStrings = nullptr;

const RuntimeInitializer s_Initializer(InitializeCommonStrings, CleanupCommonStrings);

char* WriteText(void* destination, std::string_view text)
{
    auto* characters = static_cast<char*>(destination);
    characters[text.copy(characters, text.size())] = '\0';
    return characters;
}

const char* FindCommonString(std::string_view text)
{
    if (!s_CommonStrings)
        return nullptr;
    const auto entry = std::ranges::find(*s_CommonStrings, text);
    return entry != s_CommonStrings->end() ? *entry : nullptr;
}

const char* CreateOwnedText(std::string_view text, MemoryLabel label)
{
    // A four-character text takes 4 bytes of header, 4 of text and 1 for the terminator, 9 in all.
    void* block = MemoryManager::AllocateDefaultAligned(sizeof(OwnedHeader) + text.size() + 1, label, kOwnedTextSite);
    if (!block)
        return nullptr;
    return WriteText(new (block) OwnedHeader{1, static_cast<std::uint16_t>(label)} + 1, text);
}
} // namespace

ConstantString::ConstantString() : m_Value(reinterpret_cast<std::uintptr_t>(FindCommonString(""))) {}

void ConstantString::Assign(std::string_view text, MemoryLabel label)
{
    const char* common = FindCommonString(text);
    // The new text is complete before Release runs, because `text` may lie in the old block and a
    // failed allocation must leave the old value alone.
    const char* stored = common ? common : CreateOwnedText(text, label);
    if (!stored)
        return;
    Release();
    m_Value = reinterpret_cast<std::uintptr_t>(stored) | (common ? 0 : kOwnedBit);
}

void ConstantString::Release()
{
    if (OwnsText())
    {
        // The tag bit has to go before the pointer is used; the header lies directly in front of
        // the characters.
        OwnedHeader* header = reinterpret_cast<OwnedHeader*>(m_Value & ~kOwnedBit) - 1;
        if (--header->references == 0)
            MemoryManager::DeallocateLabelled(header, static_cast<MemoryLabel>(header->label));
    }
    m_Value = 0;
}

void InitializeCommonStrings()
{
    if (s_CommonStrings)
        return;
    LabelledPtr<CommonStringTable> table = MakeLabelled<CommonStringTable>(MemoryLabel::String);
    if (!table || !table->reserve(std::size(kCommonTexts)))
        return;
    for (const std::string_view text : kCommonTexts)
    {
        // A text that gets no memory is left out of the table, and Assign then makes private
        // copies of it.
        if (void* copy =
                MemoryManager::AllocateDefaultAligned(text.size() + 1, MemoryLabel::StaticString, kCommonTextSite))
            table->push_back(WriteText(copy, text));
    }
    s_CommonStrings = table.release();
}

void CleanupCommonStrings()
{
    // Clearing the global first makes later searches miss instead of reading freed texts, and a
    // second cleanup does nothing.
    const LabelledPtr<CommonStringTable> table(std::exchange(s_CommonStrings, nullptr), {MemoryLabel::String});
    if (!table)
        return;
    for (char* text : *table)
        MemoryManager::DeallocateLabelled(text, MemoryLabel::StaticString);
}
