// The internal calls of VeltoEngine.GUIStyle, VeltoEngine.GUIStyleState and VeltoEngine.RectOffset, whose objects keep
// the address of their native record in their first field (found by name). A style owns its record; a state or
// offset made standalone owns its own, and one read from a style points into the style's. The finaliser hands the
// record it frees to the main thread (Scripting/FinalizerRelease.h).
#include "Bindings/Gui/GUIContentConversion.h"
#include "Bindings/Gui/GUIDrawArguments.h"
#include "Bindings/InternalCallTable.h"
#include "Graphics/Textures/Texture2D.h"
#include "Gui/GUIManager.h"
#include "Gui/GUIScriptCalls.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyle.h"
#include "Scripting/FinalizerRelease.h"
#include "Scripting/InternalCall.h"
#include "Scripting/ScriptingNativePointer.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Text/Font.h"

#include <cstddef>

namespace
{
constexpr const char* kStatePointerField = "nativeState";
constexpr const char* kOffsetPointerField = kRectOffsetPointerField;

GUIState& State()
{
    return GetGUIStateOrRaise();
}

void GUIStyleState_Init(MonoObject* self)
{
    SetNativePointerOfField(self, kStatePointerField, new GUIStyleState());
}

void GUIStyleState_Cleanup(MonoObject* self)
{
    auto* state = static_cast<GUIStyleState*>(GetNativePointerOfField(self, kStatePointerField));
    SetNativePointerOfField(self, kStatePointerField, nullptr);
    DeleteAfterFinalizer(state);
}

MonoObject* GUIStyleState_GetBackgroundInternal(MonoObject* self)
{
    return ObjectToScriptingWrapper(GetGUIStyleStateOrRaise(self).m_Background.Get());
}

void GUIStyleState_INTERNAL_set_textColor(MonoObject* self, const ColorRGBAf* color)
{
    GetGUIStyleStateOrRaise(self).m_TextColor = *color;
}

const InternalCallTable kGUIStyleStateCalls(
    "VeltoEngine.GUIStyleState", {
                                     INTERNAL_CALL("Init", GUIStyleState_Init),
                                     INTERNAL_CALL("Cleanup", GUIStyleState_Cleanup),
                                     INTERNAL_CALL("GetBackgroundInternal", GUIStyleState_GetBackgroundInternal),
                                     INTERNAL_CALL("INTERNAL_set_textColor", GUIStyleState_INTERNAL_set_textColor),
                                 });

void RectOffset_Init(MonoObject* self)
{
    SetNativePointerOfField(self, kOffsetPointerField, new RectOffset());
}

void RectOffset_Cleanup(MonoObject* self)
{
    auto* offset = static_cast<RectOffset*>(GetNativePointerOfField(self, kOffsetPointerField));
    SetNativePointerOfField(self, kOffsetPointerField, nullptr);
    DeleteAfterFinalizer(offset);
}

int RectOffset_get_left(MonoObject* self)
{
    return GetRectOffsetOrRaise(self).m_Left;
}

void RectOffset_set_left(MonoObject* self, int value)
{
    GetRectOffsetOrRaise(self).m_Left = value;
}

int RectOffset_get_right(MonoObject* self)
{
    return GetRectOffsetOrRaise(self).m_Right;
}

void RectOffset_set_right(MonoObject* self, int value)
{
    GetRectOffsetOrRaise(self).m_Right = value;
}

int RectOffset_get_top(MonoObject* self)
{
    return GetRectOffsetOrRaise(self).m_Top;
}

void RectOffset_set_top(MonoObject* self, int value)
{
    GetRectOffsetOrRaise(self).m_Top = value;
}

int RectOffset_get_bottom(MonoObject* self)
{
    return GetRectOffsetOrRaise(self).m_Bottom;
}

void RectOffset_set_bottom(MonoObject* self, int value)
{
    GetRectOffsetOrRaise(self).m_Bottom = value;
}

int RectOffset_get_horizontal(MonoObject* self)
{
    return GetRectOffsetOrRaise(self).GetHorizontal();
}

int RectOffset_get_vertical(MonoObject* self)
{
    return GetRectOffsetOrRaise(self).GetVertical();
}

Rectf RectOffset_INTERNAL_CALL_Add(MonoObject* self, const Rectf* rect)
{
    return GetRectOffsetOrRaise(self).Add(*rect);
}

Rectf RectOffset_INTERNAL_CALL_Remove(MonoObject* self, const Rectf* rect)
{
    return GetRectOffsetOrRaise(self).Remove(*rect);
}

const InternalCallTable kRectOffsetCalls("VeltoEngine.RectOffset",
                                         {
                                             INTERNAL_CALL("Init", RectOffset_Init),
                                             INTERNAL_CALL("Cleanup", RectOffset_Cleanup),
                                             INTERNAL_CALL("get_left", RectOffset_get_left),
                                             INTERNAL_CALL("set_left", RectOffset_set_left),
                                             INTERNAL_CALL("get_right", RectOffset_get_right),
                                             INTERNAL_CALL("set_right", RectOffset_set_right),
                                             INTERNAL_CALL("get_top", RectOffset_get_top),
                                             INTERNAL_CALL("set_top", RectOffset_set_top),
                                             INTERNAL_CALL("get_bottom", RectOffset_get_bottom),
                                             INTERNAL_CALL("set_bottom", RectOffset_set_bottom),
                                             INTERNAL_CALL("get_horizontal", RectOffset_get_horizontal),
                                             INTERNAL_CALL("get_vertical", RectOffset_get_vertical),
                                             INTERNAL_CALL("INTERNAL_CALL_Add", RectOffset_INTERNAL_CALL_Add),
                                             INTERNAL_CALL("INTERNAL_CALL_Remove", RectOffset_INTERNAL_CALL_Remove),
                                         });

GUIStyle& Style(MonoObject* self)
{
    return GetGUIStyleOrRaise(self);
}

void GUIStyle_Init(MonoObject* self)
{
    SetNativePointerOfField(self, kGUIStylePointerField, new GUIStyle());
}

void GUIStyle_Cleanup(MonoObject* self)
{
    auto* style = static_cast<GUIStyle*>(GetNativePointerOfField(self, kGUIStylePointerField));
    SetNativePointerOfField(self, kGUIStylePointerField, nullptr);
    DeleteAfterFinalizer(style);
}

MonoString* GUIStyle_get_name(MonoObject* self)
{
    return ScriptingStringNew(Style(self).m_Name);
}

void GUIStyle_set_name(MonoObject* self, MonoString* name)
{
    std::string converted = ScriptingStringToStdString(name);
    Style(self).m_Name = std::move(converted);
}

void* GUIStyle_GetStyleStatePtr(MonoObject* self, int index)
{
    GUIStyleState* state = Style(self).GetStyleState(index);
    if (state == nullptr)
        RaiseIndexOutOfRangeException("Style state index %d is outside 0 to 7.", index);
    return state;
}

void* GUIStyle_GetRectOffsetPtr(MonoObject* self, int index)
{
    RectOffset* offset = Style(self).GetRectOffset(index);
    if (offset == nullptr)
        RaiseIndexOutOfRangeException("Style offset index %d is outside 0 to 3.", index);
    return offset;
}

void GUIStyle_AssignRectOffset(MonoObject* self, int index, void* source)
{
    RectOffset* offset = Style(self).GetRectOffset(index);
    if (offset == nullptr)
        RaiseIndexOutOfRangeException("Style offset index %d is outside 0 to 3.", index);
    if (source == nullptr)
        RaiseNullExceptionMessage("%s", "");
    *offset = *static_cast<const RectOffset*>(source);
}

int GUIStyle_get_imagePosition(MonoObject* self)
{
    return Style(self).m_ImagePosition;
}

void GUIStyle_set_alignment(MonoObject* self, int alignment)
{
    Style(self).m_Alignment = alignment;
}

bool GUIStyle_get_wordWrap(MonoObject* self)
{
    return Style(self).m_WordWrap;
}

void GUIStyle_set_wordWrap(MonoObject* self, bool wrap)
{
    Style(self).m_WordWrap = wrap;
}

void GUIStyle_INTERNAL_get_contentOffset(MonoObject* self, Vector2f* value)
{
    *value = Style(self).m_ContentOffset;
}

void GUIStyle_INTERNAL_set_contentOffset(MonoObject* self, const Vector2f* value)
{
    Style(self).m_ContentOffset = *value;
}

void GUIStyle_INTERNAL_set_Internal_clipOffset(MonoObject* self, const Vector2f* value)
{
    Style(self).m_ClipOffset = *value;
}

float GUIStyle_get_fixedWidth(MonoObject* self)
{
    return Style(self).m_FixedWidth;
}

float GUIStyle_get_fixedHeight(MonoObject* self)
{
    return Style(self).m_FixedHeight;
}

void GUIStyle_set_fixedHeight(MonoObject* self, float height)
{
    Style(self).m_FixedHeight = height;
}

bool GUIStyle_get_stretchWidth(MonoObject* self)
{
    return Style(self).m_StretchWidth;
}

void GUIStyle_set_stretchWidth(MonoObject* self, bool stretch)
{
    Style(self).m_StretchWidth = stretch;
}

bool GUIStyle_get_stretchHeight(MonoObject* self)
{
    return Style(self).m_StretchHeight;
}

void GUIStyle_set_stretchHeight(MonoObject* self, bool stretch)
{
    Style(self).m_StretchHeight = stretch;
}

void GUIStyle_set_fontStyle(MonoObject* self, int fontStyle)
{
    Style(self).m_FontStyle = fontStyle;
}

MonoObject* GUIStyle_GetFontInternal(MonoObject* self)
{
    return ObjectToScriptingWrapper(Style(self).m_Font.Get());
}

void GUIStyle_SetDefaultFont(MonoObject* font)
{
    GUIStyle::SetDefaultFont(ResolveWrapperTo<Font>(font));
}

float GUIStyle_Internal_GetLineHeight(void* style)
{
    return GetGUIStyleFromPointer(style).GetLineHeight();
}

void GUIStyle_Internal_Draw(MonoObject* content, const DrawArguments* arguments)
{
    const GUIContent converted = ConvertGUIContent(content);
    GetGUIStyleFromPointer(arguments->target)
        .Draw(State(), arguments->position, converted, arguments->isHover != 0, arguments->isActive != 0,
              arguments->on != 0, arguments->hasKeyboardFocus != 0);
}

void GUIStyle_INTERNAL_CALL_Internal_Draw2(void* style, const Rectf* position, MonoObject* content, int controlID,
                                           bool on)
{
    const GUIContent converted = ConvertGUIContent(content);
    GetGUIStyleFromPointer(style).DrawForControl(State(), *position, converted, controlID, on);
}

void GUIStyle_Internal_DrawWithTextSelection(MonoObject* content, const DrawWithTextSelectionArguments* arguments)
{
    const GUIContent converted = ConvertGUIContent(content);
    GetGUIStyleFromPointer(arguments->target)
        .DrawWithTextSelection(State(), arguments->position, converted, arguments->isHover != 0,
                               arguments->isActive != 0, arguments->on != 0, arguments->hasKeyboardFocus != 0,
                               arguments->drawSelectionAsComposition != 0, arguments->firstPos, arguments->lastPos,
                               arguments->cursorColor, arguments->selectionColor);
}

void GUIStyle_INTERNAL_CALL_Internal_DrawCursor(void* style, const Rectf* position, MonoObject* content, int index,
                                                const ColorRGBAf* cursorColor)
{
    const GUIContent converted = ConvertGUIContent(content);
    GetGUIStyleFromPointer(style).DrawCursor(State(), *position, converted, index, *cursorColor);
}

float GUIStyle_Internal_GetCursorFlashOffset()
{
    const GUIManager* manager = GetGUIManager();
    return manager != nullptr ? manager->GetLastInputTime() : 0.0f;
}

void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* style, const Rectf* position, MonoObject* content,
                                                            int index, Vector2f* result)
{
    const GUIContent converted = ConvertGUIContent(content);
    *result = GetGUIStyleFromPointer(style).GetCursorPixelPosition(State(), *position, converted, index);
}

int GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(void* style, const Rectf* position, MonoObject* content,
                                                         const Vector2f* point)
{
    const GUIContent converted = ConvertGUIContent(content);
    return GetGUIStyleFromPointer(style).GetCursorStringIndex(State(), *position, converted, *point);
}

void GUIStyle_Internal_CalcSize(void* style, MonoObject* content, Vector2f* result)
{
    const GUIContent converted = ConvertGUIContent(content);
    *result = GetGUIStyleFromPointer(style).CalcSize(State(), converted);
}

float GUIStyle_Internal_CalcHeight(void* style, MonoObject* content, float width)
{
    const GUIContent converted = ConvertGUIContent(content);
    return GetGUIStyleFromPointer(style).CalcHeight(State(), converted, width);
}

void GUIStyle_Internal_CalcMinMaxWidth(void* style, MonoObject* content, float* minWidth, float* maxWidth)
{
    const GUIContent converted = ConvertGUIContent(content);
    GetGUIStyleFromPointer(style).CalcMinMaxWidth(State(), converted, *minWidth, *maxWidth);
}

const InternalCallTable kGUIStyleCalls(
    "VeltoEngine.GUIStyle",
    {
        INTERNAL_CALL("Init", GUIStyle_Init),
        INTERNAL_CALL("Cleanup", GUIStyle_Cleanup),
        INTERNAL_CALL("get_name", GUIStyle_get_name),
        INTERNAL_CALL("set_name", GUIStyle_set_name),
        INTERNAL_CALL("GetStyleStatePtr", GUIStyle_GetStyleStatePtr),
        INTERNAL_CALL("GetRectOffsetPtr", GUIStyle_GetRectOffsetPtr),
        INTERNAL_CALL("AssignRectOffset", GUIStyle_AssignRectOffset),
        INTERNAL_CALL("get_imagePosition", GUIStyle_get_imagePosition),
        INTERNAL_CALL("set_alignment", GUIStyle_set_alignment),
        INTERNAL_CALL("get_wordWrap", GUIStyle_get_wordWrap),
        INTERNAL_CALL("set_wordWrap", GUIStyle_set_wordWrap),
        INTERNAL_CALL("INTERNAL_get_contentOffset", GUIStyle_INTERNAL_get_contentOffset),
        INTERNAL_CALL("INTERNAL_set_contentOffset", GUIStyle_INTERNAL_set_contentOffset),
        INTERNAL_CALL("INTERNAL_set_Internal_clipOffset", GUIStyle_INTERNAL_set_Internal_clipOffset),
        INTERNAL_CALL("get_fixedWidth", GUIStyle_get_fixedWidth),
        INTERNAL_CALL("get_fixedHeight", GUIStyle_get_fixedHeight),
        INTERNAL_CALL("set_fixedHeight", GUIStyle_set_fixedHeight),
        INTERNAL_CALL("get_stretchWidth", GUIStyle_get_stretchWidth),
        INTERNAL_CALL("set_stretchWidth", GUIStyle_set_stretchWidth),
        INTERNAL_CALL("get_stretchHeight", GUIStyle_get_stretchHeight),
        INTERNAL_CALL("set_stretchHeight", GUIStyle_set_stretchHeight),
        INTERNAL_CALL("set_fontStyle", GUIStyle_set_fontStyle),
        INTERNAL_CALL("GetFontInternal", GUIStyle_GetFontInternal),
        INTERNAL_CALL("SetDefaultFont", GUIStyle_SetDefaultFont),
        INTERNAL_CALL("Internal_GetLineHeight", GUIStyle_Internal_GetLineHeight),
        INTERNAL_CALL("Internal_Draw", GUIStyle_Internal_Draw),
        INTERNAL_CALL("INTERNAL_CALL_Internal_Draw2", GUIStyle_INTERNAL_CALL_Internal_Draw2),
        INTERNAL_CALL("Internal_DrawWithTextSelection", GUIStyle_Internal_DrawWithTextSelection),
        INTERNAL_CALL("INTERNAL_CALL_Internal_DrawCursor", GUIStyle_INTERNAL_CALL_Internal_DrawCursor),
        INTERNAL_CALL("Internal_GetCursorFlashOffset", GUIStyle_Internal_GetCursorFlashOffset),
        INTERNAL_CALL("INTERNAL_CALL_Internal_GetCursorPixelPosition",
                      GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition),
        INTERNAL_CALL("INTERNAL_CALL_Internal_GetCursorStringIndex",
                      GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex),
        INTERNAL_CALL("Internal_CalcSize", GUIStyle_Internal_CalcSize),
        INTERNAL_CALL("Internal_CalcHeight", GUIStyle_Internal_CalcHeight),
        INTERNAL_CALL("Internal_CalcMinMaxWidth", GUIStyle_Internal_CalcMinMaxWidth),
    });
} // namespace
