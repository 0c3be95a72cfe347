// The internal calls of VeltoEngine.Font. A managed character record mirrors the native one, less the frame it
// was last used in.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Shaders/Material.h"
#include "Scripting/InternalCall.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Text/Font.h"
#include "Text/TextMarkup.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

namespace
{
// Values of this type are copied whole to and from managed memory, so the order, types and sizes
// of the fields have to equal those of the managed struct.
struct ManagedCharacterInfo
{
    int index;
    Rectf uv;
    Rectf vert;
    float width;
    int size;
    int style;
    bool flipped;
};
// 4 for the index, 16 for each rectangle, 12 for width, size and style and 1 for the flag make 49,
// which padding to a multiple of four brings to 52.
static_assert(sizeof(ManagedCharacterInfo) == 52);

// Raises a managed exception when there is no native font behind the object, so the callers use
// the reference without a test of their own.
Font& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<Font>(self);
}

// Copies the string's UTF-16 units; null gives an empty string. The length counts units, so a
// character outside the basic plane takes two, and a zero unit inside the text does not end it.
std::u16string ToUtf16(MonoString* text)
{
    if (text == nullptr)
        return {};
    const mono_unichar2* units = mono_string_chars(text);
    return {reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(mono_string_length(text))};
}

// Sets up the native font fully before tying it to the managed object: defaults first, then the
// load step, then the name. A null name becomes an empty one.
void Font_Internal_CreateFont(MonoObject* self, MonoString* name)
{
    auto* font = CreateObject<Font>(MemoryLabel::BaseObject);
    font->ResetDefaults();
    font->OnLoaded(LoadMode::Default);
    font->SetName(name != nullptr ? ScriptingStringToStdString(name) : std::string());
    AttachScriptingWrapper(self, *font);
}

MonoObject* Font_get_material(MonoObject* self)
{
    return ObjectToScriptingWrapper(Self(self).GetDefaultMaterial());
}

void Font_set_material(MonoObject* self, MonoObject* material)
{
    Self(self).SetDefaultMaterial(ResolveWrapperTo<Material>(material));
}

// One UTF-16 unit is all that fits in the parameter, so a character above U+FFFF cannot be asked
// for here.
bool Font_HasCharacter(MonoObject* self, mono_unichar2 ch)
{
    return Self(self).HasCharacter(ch);
}

// Builds a new array on each call; a script that changes it has to assign it back for the font to
// see the change.
MonoArray* Font_get_fontNames(MonoObject* self)
{
    const std::vector<std::string>& names = Self(self).GetFontNames();
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), names.size());
    // The elements are references, so they are stored with the call that tells the garbage
    // collector about the write.
    for (std::size_t k = 0; k < names.size(); ++k)
        mono_array_setref(array, k, ScriptingStringNew(names[k]));
    return array;
}

void Font_set_fontNames(MonoObject* self, MonoArray* names)
{
    Font& font = Self(self);
    std::vector<std::string> list;
    const std::size_t count = names != nullptr ? mono_array_length(names) : 0;
    for (std::size_t k = 0; k < count; ++k)
        list.push_back(ScriptingStringToStdString(mono_array_get(names, MonoString*, k)));
    // The list replaces the names even when it is empty, so assigning null has the effect of
    // assigning an empty array.
    font.SetFontNames(std::move(list));
}

ManagedCharacterInfo ToManaged(const CharacterInfo& info)
{
    return {static_cast<int>(info.index), info.uv, info.vert, info.width, info.size, info.style, info.flipped};
}

MonoArray* Font_get_characterInfo(MonoObject* self)
{
    const std::vector<CharacterInfo>& characters = Self(self).GetCharacters();
    // The array's element class has to have the size of ManagedCharacterInfo, because the loop
    // below writes whole records into it.
    MonoClass* infoClass = GetMonoManager()->FindClassInAllImages("VeltoEngine", "CharacterInfo");
    MonoArray* array = mono_array_new(mono_domain_get(), infoClass, characters.size());
    for (std::size_t k = 0; k < characters.size(); ++k)
        mono_array_set(array, ManagedCharacterInfo, k, ToManaged(characters[k]));
    return array;
}

void Font_set_characterInfo(MonoObject* self, MonoArray* infos)
{
    Font& font = Self(self);
    std::vector<CharacterInfo> characters;
    const std::size_t count = infos != nullptr ? mono_array_length(infos) : 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        // Refers to the record inside the managed array, and the loop copies it field by field.
        // The native record's last-used frame has no managed counterpart and keeps its initial
        // value.
        const ManagedCharacterInfo& managed = mono_array_get(infos, ManagedCharacterInfo, k);
        CharacterInfo info;
        info.index = static_cast<std::uint32_t>(managed.index);
        // The managed index is signed and the native one unsigned; the bits stay the same, so -1
        // becomes 4294967295, and ToManaged turns it back.
        info.uv = managed.uv;
        info.vert = managed.vert;
        info.width = managed.width;
        info.size = managed.size;
        info.style = managed.style;
        info.flipped = managed.flipped;
        characters.push_back(info);
    }
    font.SetCharacterInfos(std::move(characters));
}

void Font_RequestCharactersInTexture(MonoObject* self, MonoString* characters, int size, int style)
{
    Font& font = Self(self);
    // A copy: the rebuild callback may run scripts, and the collector moves strings.
    const std::u16string text = ToUtf16(characters);
    font.RequestCharactersInTexture(text, size, style, {});
}

// On failure the return is false and the caller's record is left untouched.
bool Font_GetCharacterInfo(MonoObject* self, mono_unichar2 ch, ManagedCharacterInfo* info, int size, int style)
{
    const CharacterInfo* found = Self(self).GetCharacterInfo(ch, size, style);
    if (found == nullptr || info == nullptr)
        return false;
    *info = ToManaged(*found);
    // The record reports the character, size and style that were asked for, whatever the found
    // entry holds in those fields.
    info->index = ch;
    info->size = size;
    info->style = style;
    // The width here includes the kerning factor: 10 with a factor of 1.5 gives 15. The
    // characterInfo array carries the plain width instead, so reading and assigning it back does
    // not scale it again.
    info->width = found->width * Self(self).GetKerningFactor();
    return true;
}

const InternalCallTable kFontCalls("VeltoEngine.Font",
                                   {
                                       INTERNAL_CALL("Internal_CreateFont", Font_Internal_CreateFont),
                                       INTERNAL_CALL("get_material", Font_get_material),
                                       INTERNAL_CALL("set_material", Font_set_material),
                                       INTERNAL_CALL("HasCharacter", Font_HasCharacter),
                                       INTERNAL_CALL("get_fontNames", Font_get_fontNames),
                                       INTERNAL_CALL("set_fontNames", Font_set_fontNames),
                                       INTERNAL_CALL("get_characterInfo", Font_get_characterInfo),
                                       INTERNAL_CALL("set_characterInfo", Font_set_characterInfo),
                                       INTERNAL_CALL("RequestCharactersInTexture", Font_RequestCharactersInTexture),
                                       INTERNAL_CALL("GetCharacterInfo", Font_GetCharacterInfo),
                                   });
} // namespace
