// How an immediate-mode control looks: a background image and text colour for each of eight states, border, margin,
// padding and overflow offsets, font settings, alignment, wrapping and clipping, where an image goes beside the
// text, a fixed size and layout stretch flags; and how it draws and measures a piece of content with all that. The
// managed GUIStyle owns one; skins and script fields store them in the form Transfer gives. The draw operations draw
// when they are called: callers call them on repaint, after the clip stack loaded the projection. Main thread only.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Rectf.h"
#include "Core/Math/Vector2f.h"
#include "Gui/GUIContent.h"
#include "Objects/PPtr.h"

#include <cstdint>
#include <string>

class Font;
class Texture2D;
class TextMeshGenerator;
struct GUIState;

struct GUIStyleState
{
    PPtr<Texture2D> m_Background;
    ColorRGBAf m_TextColor{0.0f, 0.0f, 0.0f, 1.0f};

    static constexpr const char* GetTypeString() { return "GUIStyleState"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Background, "m_Background");
        transfer.Transfer(m_TextColor, "m_TextColor");
    }
};

struct RectOffset
{
    std::int32_t m_Left = 0;
    std::int32_t m_Right = 0;
    std::int32_t m_Top = 0;
    std::int32_t m_Bottom = 0;

    Rectf Add(const Rectf& r) const;
    Rectf Remove(const Rectf& r) const;
    int GetHorizontal() const { return m_Left + m_Right; }
    int GetVertical() const { return m_Top + m_Bottom; }

    static constexpr const char* GetTypeString() { return "RectOffset"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Left, "m_Left");
        transfer.Transfer(m_Right, "m_Right");
        transfer.Transfer(m_Top, "m_Top");
        transfer.Transfer(m_Bottom, "m_Bottom");
    }
};

// The values are fixed: the managed ImagePosition has the same numbers.
enum class ImagePosition : std::int32_t
{
    ImageLeft = 0,
    ImageAbove = 1,
    ImageOnly = 2,
    TextOnly = 3,
};

class GUIStyle
{
public:
    static constexpr int kStateCount = 8;
    static constexpr int kOffsetCount = 4;

    // Null for an index outside 0 to 7, or 0 to 3.
    GUIStyleState* GetStyleState(int index);
    RectOffset* GetRectOffset(int index);

    // The style's own font, else the GUI default font, else the built-in "Arial.ttf"; null when none is there.
    Font* GetCurrentFont() const;
    // Null selects the built-in font.
    static void SetDefaultFont(Font* font);

    void Draw(GUIState& state, const Rectf& position, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    void DrawForControl(GUIState& state, const Rectf& position, const GUIContent& content, int controlID,
                        bool on) const;
    const GUIStyleState& GetStateForDraw(const GUIState& state, bool isHover, bool isActive, bool on,
                                         bool hasKeyboardFocus) const;
    void DrawBackground(GUIState& state, const Rectf& rect, const GUIStyleState& styleState) const;
    void DrawContent(GUIState& state, const Rectf& rect, const GUIContent& content,
                     const GUIStyleState& styleState) const;
    // Null for an empty text or without a font.
    TextMeshGenerator* GetTextGenerator(const GUIState& state, const Rectf& rect, const GUIContent& content,
                                        const GUIStyleState& colorSource) const;

    // Sizes, cursor and selection; defined in GUIStyleSizes.cpp.
    Vector2f CalcSize(const GUIState& state, const GUIContent& content) const;
    float CalcHeight(const GUIState& state, const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIState& state, const GUIContent& content, float& minWidth, float& maxWidth) const;
    float GetLineHeight() const;
    Vector2f GetCursorPixelPosition(const GUIState& state, const Rectf& position, const GUIContent& content,
                                    int index) const;
    int GetCursorStringIndex(const GUIState& state, const Rectf& position, const GUIContent& content,
                             Vector2f point) const;
    void DrawWithTextSelection(GUIState& state, const Rectf& position, const GUIContent& content, bool isHover,
                               bool isActive, bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition,
                               int first, int last, const ColorRGBAf& cursorColor,
                               const ColorRGBAf& selectionColor) const;
    void DrawCursor(GUIState& state, const Rectf& position, const GUIContent& content, int index,
                    const ColorRGBAf& cursorColor) const;

    static constexpr const char* GetTypeString() { return "GUIStyle"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::string m_Name;
    GUIStyleState m_Normal;
    GUIStyleState m_Hover;
    GUIStyleState m_Active;
    GUIStyleState m_Focused;
    GUIStyleState m_OnNormal;
    GUIStyleState m_OnHover;
    GUIStyleState m_OnActive;
    GUIStyleState m_OnFocused;
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    PPtr<Font> m_Font;
    std::int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    std::int32_t m_TextClipping = 0;
    std::int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset;
    // Not stored.
    Vector2f m_ClipOffset;
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    std::int32_t m_FontSize = 0;
    std::int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

private:
    // The text drawn in the colour of `colorSource`, or none.
    Vector2f MeasureText(const GUIState& state, const Rectf& rect, const GUIContent& content) const;
    void DrawSelection(GUIState& state, const Rectf& rect, const GUIContent& content, int first, int last,
                       const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;
    void DrawComposition(GUIState& state, const Rectf& rect, const GUIContent& content, int first, int last,
                         const GUIStyleState& styleState) const;
    // Clips drawing to the visible rectangle, or with text clipping to the content area of `rect` shifted by the
    // offsets, and gives that area; `visible` is where the clip goes back to afterwards.
    Rectf ClipToText(const Rectf& visible, const Rectf& rect) const;
};

template <class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Normal, "m_Normal");
    transfer.Transfer(m_Hover, "m_Hover");
    transfer.Transfer(m_Active, "m_Active");
    transfer.Transfer(m_Focused, "m_Focused");
    transfer.Transfer(m_OnNormal, "m_OnNormal");
    transfer.Transfer(m_OnHover, "m_OnHover");
    transfer.Transfer(m_OnActive, "m_OnActive");
    transfer.Transfer(m_OnFocused, "m_OnFocused");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset");
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}

// Edges snapped to whole pixels: floor(v + 0.5).
float RoundGUI(float value);

// Where an image and a text of the given sizes go in a content rect, and the room they need together.
struct GUIContentRects
{
    Rectf image;
    Rectf text;
    Vector2f needed;
};
GUIContentRects CalcContentRects(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize, int imagePosition,
                                 int alignment, Vector2f contentOffset);
