/*
 * Converts text through the runtime in both directions, with a shortcut for short ASCII strings on
 * the way to native text. A conversion that fails ends in an empty string.
 */
#include "Scripting/ScriptingStrings.h"

#include <mono/metadata/object.h>

namespace
{
// Short ASCII text is copied unit by unit, without the runtime's conversion.
constexpr int kShortStringLength = 256;

bool IsShortAscii(const mono_unichar2* characters, int length)
{
    // Tested before the scan, so a long string is not walked twice.
    if (length > kShortStringLength)
        return false;
    for (int index = 0; index < length; ++index)
    {
        // Below 128 a UTF-16 unit equals its single UTF-8 byte; U+00E9 already needs two bytes and
        // takes the runtime's conversion.
        if (characters[index] >= 128)
            return false;
    }
    return true;
}
} // namespace

MonoString* ScriptingStringNew(std::string_view utf8)
{
    MonoString* string = mono_string_new_len(mono_domain_get(), utf8.data(), static_cast<unsigned>(utf8.size()));
    return string != nullptr ? string : mono_string_new(mono_domain_get(), "");
}

MonoString* ScriptingStringFromUtf16(std::u16string_view utf16)
{
    MonoString* string = mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(utf16.data()),
                                               static_cast<std::int32_t>(utf16.size()));
    return string != nullptr ? string : mono_string_new(mono_domain_get(), "");
}

std::string ScriptingStringToStdString(MonoString* string)
{
    if (string == nullptr)
        return {};
    const mono_unichar2* characters = mono_string_chars(string);
    const int length = mono_string_length(string);
    if (IsShortAscii(characters, length))
        return std::string(characters, characters + length);

    MonoError error;
    char* utf8 = mono_string_to_utf8_checked(string, &error);
    if (!mono_error_ok(&error))
    {
        // The error may own memory of its own, which this releases.
        mono_error_cleanup(&error);
        return {};
    }
    // The buffer belongs to this function, so the text is copied out before it is freed.
    std::string text(utf8);
    mono_free(utf8);
    return text;
}
