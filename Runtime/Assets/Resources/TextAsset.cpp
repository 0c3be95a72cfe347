/*
 * Stores a text asset's bytes and path, and reduces text that is not valid UTF-8 to its low bytes
 * unless the caller forces it through.
 */
#include "Assets/Resources/TextAsset.h"

#include "Core/Text/Utf8.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr unsigned char kFirstDroppedByte = 127;

bool IsUtf8(std::string_view text)
{
    // UTF-8 never takes more units of UTF-16 than it has bytes.
    std::vector<std::uint16_t> units(text.size());
    std::span<std::uint16_t> target = units;
    // The conversion moves the view past what it has read, so a rest left over means that not all
    // of the text was converted.
    return ConvertUtf8ToUtf16(text, target) == ConversionResult::Converted && text.empty();
}
} // namespace

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", kMetaHidden);
    transfer.Transfer(m_PathName, "m_PathName", kMetaHidden);
}

INSTANTIATE_OBJECT_TRANSFER(TextAsset);

bool TextAsset::SetScriptText(std::string_view text, bool force)
{
    m_Script = text;
    if (!force && !IsUtf8(text))
    {
        // Where char is signed, bytes from 128 up are negative and would pass as small without the
        // cast.
        std::erase_if(m_Script, [](char byte) { return static_cast<unsigned char>(byte) >= kFirstDroppedByte; });
    }
    return true;
}

const std::string& TextAsset::GetScriptClassName() const
{
    static const std::string kNoClass;
    return kNoClass;
}
