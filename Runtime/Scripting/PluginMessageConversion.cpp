/*
 * Turns a plug-in value into a managed object by its type, with arrays converted element by
 * element through the public function again. That function counts the nesting in s_Depth, which
 * ends the recursion for values nested too deeply.
 */
#include "Scripting/PluginMessageConversion.h"

#include "Scripting/ScriptingStrings.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

namespace
{
constexpr int kDeepestNesting = 10;
// Only delivery on the main thread converts.
int s_Depth = 0;

MonoObject* Convert(const PluginMessageValue& value)
{
    MonoDomain* domain = mono_domain_get();
    switch (value.type)
    {
    case PluginMessageValueType::Integer: {
        std::int32_t number = value.integerValue;
        return mono_value_box(domain, mono_get_int32_class(), &number);
    }
    case PluginMessageValueType::Float: {
        float number = value.floatValue;
        return mono_value_box(domain, mono_get_single_class(), &number);
    }
    case PluginMessageValueType::String:
        return reinterpret_cast<MonoObject*>(ScriptingStringNew(value.stringValue.GetText()));
    case PluginMessageValueType::Array: {
        MonoArray* array = mono_array_new(domain, mono_get_object_class(), value.arrayValue.size());
        // The elements are stored with mono_array_setref, which tells the collector about each new
        // reference; a plain store would not.
        for (std::size_t index = 0; index < value.arrayValue.size(); ++index)
            mono_array_setref(array, index, PluginMessageValueToScripting(value.arrayValue[index]));
        return reinterpret_cast<MonoObject*>(array);
    }
    case PluginMessageValueType::None:
        break;
    }
    return nullptr;
}
} // namespace

MonoObject* PluginMessageValueToScripting(const PluginMessageValue& value)
{
    // The outermost value enters with a depth of 0. An array entered at 9 is still made, but its
    // elements see 10 and become null slots, so the array keeps its length.
    if (s_Depth >= kDeepestNesting)
        return nullptr;
    ++s_Depth;
    MonoObject* result = Convert(value);
    --s_Depth;
    return result;
}
