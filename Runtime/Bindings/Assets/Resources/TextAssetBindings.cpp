// The internal calls of VeltoEngine.TextAsset.
#include "Assets/Resources/TextAsset.h"
#include "Bindings/InternalCallTable.h"
#include "Core/Text/Utf8.h"
#include "Scripting/ScriptingStrings.h"

#include <cstring>
#include <vector>

namespace
{
// Gives script a native text asset's content in two forms, both read from the same std::string.
// The text getter decodes it as UTF-8, while the bytes getter copies the whole string, zero bytes
// included. Neither changes the asset.
MonoString* TextAsset_get_text(MonoObject* self)
{
    const std::string& text = GetNativeObjectOrRaise<TextAsset>(self).GetScript();
    // One unit for each byte is always enough: three bytes of UTF-8 become one unit, and four
    // become two.
    std::vector<std::uint16_t> units(text.size());
    // The text ends at its first zero byte; the bytes go on past it.
    std::string_view source = text.c_str();
    std::span<std::uint16_t> target = units;
    // Input that cannot be fully converted gives an empty string, not the part decoded so far.
    if (ConvertUtf8ToUtf16(source, target) != ConversionResult::Converted || !source.empty())
        return ScriptingStringNew("");
    // target now spans only the unused units, so the difference is the length written.
    return mono_string_new_utf16(mono_domain_get(), units.data(),
                                 static_cast<std::int32_t>(units.size() - target.size()));
}

MonoArray* TextAsset_get_bytes(MonoObject* self)
{
    const std::string& text = GetNativeObjectOrRaise<TextAsset>(self).GetScript();
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), text.size());
    if (!text.empty())
        std::memcpy(mono_array_addr(bytes, char, 0), text.data(), text.size());
    return bytes;
}

const InternalCallTable kTextAssetCalls("VeltoEngine.TextAsset", {
                                                                     INTERNAL_CALL("get_text", TextAsset_get_text),
                                                                     INTERNAL_CALL("get_bytes", TextAsset_get_bytes),
                                                                 });
} // namespace
