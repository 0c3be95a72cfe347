// The argument records of the style's draw calls cross into native code by reference, so the runtime's layout of
// each managed struct must be that of its native mirror: an 8-byte style address first, then the fields in order.
#include "Bindings/Gui/GUIDrawArguments.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
std::size_t OffsetOf(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    EXPECT_NE(field, nullptr) << name;
    return field != nullptr ? mono_field_get_offset(field) - sizeof(MonoObject) : 0;
}

TEST(GUIRecordLayout, TheDrawArgumentsMatchTheirNativeMirror)
{
    MonoClass* klass = ScriptingTestEngine::FindClass("VeltoEngine", "Internal_DrawArguments");
    ASSERT_NE(klass, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(mono_class_value_size(klass, nullptr)), sizeof(DrawArguments));
    EXPECT_EQ(OffsetOf(klass, "position"), offsetof(DrawArguments, position));
    EXPECT_EQ(OffsetOf(klass, "hasKeyboardFocus"), offsetof(DrawArguments, hasKeyboardFocus));
}

TEST(GUIRecordLayout, TheTextSelectionArgumentsMatchTheirNativeMirror)
{
    MonoClass* klass = ScriptingTestEngine::FindClass("VeltoEngine", "Internal_DrawWithTextSelectionArguments");
    ASSERT_NE(klass, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(mono_class_value_size(klass, nullptr)), sizeof(DrawWithTextSelectionArguments));
    EXPECT_EQ(OffsetOf(klass, "firstPos"), offsetof(DrawWithTextSelectionArguments, firstPos));
    EXPECT_EQ(OffsetOf(klass, "cursorColor"), offsetof(DrawWithTextSelectionArguments, cursorColor));
    EXPECT_EQ(OffsetOf(klass, "selectionColor"), offsetof(DrawWithTextSelectionArguments, selectionColor));
    EXPECT_EQ(OffsetOf(klass, "drawSelectionAsComposition"),
              offsetof(DrawWithTextSelectionArguments, drawSelectionAsComposition));
}
} // namespace
