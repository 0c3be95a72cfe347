// What a style measures, and the text cursor, selection and composition underline it draws.
#include "Graphics/Textures/BuiltinTextures.h"
#include "Graphics/Textures/Texture2D.h"
#include "Gui/GUIClipTexture.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyle.h"
#include "Gui/GUIStyleFont.h"
#include "Gui/GUIStyleTextGenerator.h"
#include "Gui/GUITexture.h"
#include "Text/Font.h"
#include "Text/TextFont.h"
#include "Text/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>

namespace
{
// Upper limit for the minimum width of a wrapping style's text, before image and padding are
// added.
constexpr float kUnwrappedMinimum = 32.0f;
constexpr float kTallLayout = 1000.0f;
constexpr ColorRGBA kWhiteBits{255, 255, 255, 255};

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Vector2f ImageSize(const GUIContent& content)
{
    const Texture* image = content.image.Get();
    if (image == nullptr)
        return {0.0f, 0.0f};
    return {static_cast<float>(image->GetDataWidth()), static_cast<float>(image->GetDataHeight())};
}

// A solid quad is the white texture tinted with the colour, packed to 8 bits a channel first.
// Without that texture nothing is drawn.
void DrawQuad(const Rectf& rect, const ColorRGBAf& color)
{
    ColorRGBA packed;
    packed.FromColorRGBAf(color);
    if (Texture2D* white = GetBuiltinWhiteTexture())
        DrawGUITexture(rect, white, packed, GetGUIBlendMaterial());
}
} // namespace

float GUIStyle::GetLineHeight() const
{
    Font* font = GetCurrentFont();
    if (font == nullptr)
        return 0.0f;
    // The spacing text layout uses: a dynamic font's faces give it at the font's own size.
    const TextFont* layout = GetFontLayout(*font);
    const int own = layout != nullptr ? layout->GetFontSize() : font->GetFontSize();
    const float spacing = layout != nullptr ? layout->GetLineSpacing() : font->GetLineSpacing();
    // Scales the spacing from the font's own size to the style's: spacing 15 at size 13 gives 30
    // for a style size of 26. A style size of 0 means the font's own size, and the check on `own`
    // also keeps the division away from 0.
    const float scale = m_FontSize > 0 && own > 0 ? static_cast<float>(m_FontSize) / static_cast<float>(own) : 1.0f;
    return spacing * scale;
}

Vector2f GUIStyle::MeasureText(const GUIState& state, const Rectf& rect, const GUIContent& content) const
{
    if (content.text.empty())
        return {0.0f, 0.0f};
    // Only the size of the laid-out text is read here, so the normal state stands in for whichever
    // state is drawn.
    const TextMeshGenerator* text = GetTextGenerator(state, rect, content, m_Normal);
    if (text == nullptr)
        return {0.0f, 0.0f};
    return {text->GetRect().width, text->GetRect().height};
}

Vector2f GUIStyle::CalcSize(const GUIState& state, const GUIContent& content) const
{
    // Fixed sizes are outer sizes with the padding already inside them. When both are set nothing
    // has to be laid out.
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return {m_FixedWidth, m_FixedHeight};
    const bool imageOnly = m_ImagePosition == static_cast<int>(ImagePosition::ImageOnly);
    // The empty rect leaves no width to wrap at, so a wrapping style is measured unwrapped too.
    // CalcHeight is the one that measures at a given width.
    const Vector2f text = imageOnly ? Vector2f() : MeasureText(state, {}, content);
    const Vector2f image =
        m_ImagePosition != static_cast<int>(ImagePosition::TextOnly) ? ImageSize(content) : Vector2f();
    Vector2f size;
    // An image of 16 by 16 with a text of 50 by 13 needs 66 by 16 side by side, and 50 by 29 with
    // the image above.
    switch (static_cast<ImagePosition>(m_ImagePosition))
    {
    case ImagePosition::ImageLeft:
        size = {text.x + image.x, std::max(text.y, image.y)};
        break;
    case ImagePosition::ImageAbove:
        size = {std::max(text.x, image.x), text.y + image.y};
        break;
    case ImagePosition::ImageOnly:
        size = image;
        break;
    case ImagePosition::TextOnly:
        size = text;
        break;
    }
    const bool hasImage = content.image.Get() != nullptr;
    // Empty content still gets the height of one line, so an empty text field does not collapse to
    // its padding.
    if (!imageOnly && !hasImage && content.text.empty())
        size.y = GetLineHeight();
    // Each axis is settled by itself: with a fixed width of 100, a text of 50 by 13 and vertical
    // padding of 6 in total, the result is 100 by 19.
    size.x = m_FixedWidth != 0.0f ? m_FixedWidth : size.x + static_cast<float>(m_Padding.GetHorizontal());
    size.y = m_FixedHeight != 0.0f ? m_FixedHeight : size.y + static_cast<float>(m_Padding.GetVertical());
    return size;
}

float GUIStyle::CalcHeight(const GUIState& state, const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    const float image = ImageSize(content).y;
    // Only the width limits the text here; the tall rect leaves it room to grow downwards.
    const float text = MeasureText(state, {0.0f, 0.0f, width, kTallLayout}, content).y;
    float height = 0.0f;
    // A stored value outside the enum matches no case and gives the padding alone.
    switch (static_cast<ImagePosition>(m_ImagePosition))
    {
    case ImagePosition::ImageLeft:
        height = std::max(text, image);
        break;
    case ImagePosition::ImageAbove:
        height = text + image;
        break;
    case ImagePosition::ImageOnly:
        height = image;
        break;
    case ImagePosition::TextOnly:
        height = text;
        break;
    }
    return height + static_cast<float>(m_Padding.GetVertical());
}

// Gives layout the range a control's width may take: the text's range first, then the image
// combined with it by position, then the horizontal padding on both ends. A fixed width replaces
// all of that.
void GUIStyle::CalcMinMaxWidth(const GUIState&, const GUIContent& content, float& minWidth, float& maxWidth) const
{
    if (m_FixedWidth != 0.0f)
    {
        minWidth = m_FixedWidth;
        maxWidth = m_FixedWidth;
        return;
    }
    // Unwrapped and white, with the size and style of the style's own font only, so that styles share the layout.
    const bool ownFont = m_Font.Get() != nullptr;
    const TextMeshGenerator* text =
        content.text.empty() ? nullptr
                             : GetFontTextGenerator(content.text, GetCurrentFont(), m_Alignment, 0.0f, m_RichText,
                                                    kWhiteBits, ownFont ? m_FontSize : 0, ownFont ? m_FontStyle : 0);
    maxWidth = text != nullptr ? text->GetRect().width : 0.0f;
    // Unwrapped text cannot shrink, so its minimum equals its maximum. A wrapping text 200 wide
    // gives 32 to 200; an image 16 wide on its left and padding of 8 in total make that 56 to 224.
    // A text only 20 wide keeps 20 as its minimum.
    minWidth = m_WordWrap ? std::min(kUnwrappedMinimum, maxWidth) : maxWidth;
    if (const Texture* image = content.image.Get())
    {
        const auto width = static_cast<float>(image->GetDataWidth());
        switch (static_cast<ImagePosition>(m_ImagePosition))
        {
        case ImagePosition::ImageOnly:
            minWidth = width;
            maxWidth = width;
            break;
        case ImagePosition::ImageAbove:
            minWidth = std::max(minWidth, width);
            maxWidth = std::max(maxWidth, width);
            break;
        case ImagePosition::ImageLeft:
            minWidth += width;
            maxWidth += width;
            break;
        case ImagePosition::TextOnly:
            break;
        }
    }
    minWidth += static_cast<float>(m_Padding.GetHorizontal());
    maxWidth += static_cast<float>(m_Padding.GetHorizontal());
}

Vector2f GUIStyle::GetCursorPixelPosition(const GUIState& state, const Rectf& position, const GUIContent& content,
                                          int index) const
{
    const TextMeshGenerator* text = GetTextGenerator(state, position, content, m_Normal);
    if (text == nullptr)
        return {0.0f, 0.0f};
    const Vector2f cursor = text->GetCursorPosition(m_Padding.Remove(position), index);
    // The layout knows nothing of the two offsets, so they are added afterwards.
    // GetCursorStringIndex takes the same sum off again, and the two must change together or
    // clicks land on the wrong character.
    return {cursor.x + m_ContentOffset.x + m_ClipOffset.x, cursor.y + m_ContentOffset.y + m_ClipOffset.y};
}

int GUIStyle::GetCursorStringIndex(const GUIState& state, const Rectf& position, const GUIContent& content,
                                   Vector2f point) const
{
    const TextMeshGenerator* text = GetTextGenerator(state, position, content, m_Normal);
    if (text == nullptr)
        return 0;
    // With a content offset of 3 and a clip offset of -10, a point at x 50 becomes 57 in layout
    // space; GetCursorPixelPosition turns 57 back into 50.
    const Vector2f local{point.x - (m_ContentOffset.x + m_ClipOffset.x),
                         point.y - (m_ContentOffset.y + m_ClipOffset.y)};
    return text->GetCursorIndexAtPosition(m_Padding.Remove(position), local);
}

void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& position, const GUIContent& content, bool isHover,
                                     bool isActive, bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition,
                                     int first, int last, const ColorRGBAf& cursorColor,
                                     const ColorRGBAf& selectionColor) const
{
    const float width = m_FixedWidth != 0.0f ? m_FixedWidth : position.width;
    const float height = m_FixedHeight != 0.0f ? m_FixedHeight : position.height;
    // Position and size are rounded separately, so x 10.5 with width 20.4 becomes 11 and 20.
    // Background, selection and text all use this one rect and therefore line up.
    const Rectf rect{RoundGUI(position.x), RoundGUI(position.y), RoundGUI(width), RoundGUI(height)};
    const GUIStyleState& drawState = GetStateForDraw(state, isHover, isActive, on, hasKeyboardFocus);
    // The order is the stacking: background, then selection or underline, then the text on top, so
    // that the highlight does not cover the glyphs.
    DrawBackground(state, rect, drawState);
    if (hasKeyboardFocus)
    {
        if (drawSelectionAsComposition)
        {
            DrawComposition(state, rect, content, first, last, drawState);
            // Collapsing the range makes DrawSelection draw a plain cursor at the end of the
            // composition instead of a highlight over it.
            first = last;
        }
        DrawSelection(state, rect, content, first, last, cursorColor, selectionColor);
    }
    DrawContent(state, rect, content, drawState);
}

// With text clipping on, this leaves the narrower clip set, so each caller has to set `visible`
// again once its quads are drawn.
Rectf GUIStyle::ClipToText(const Rectf& visible, const Rectf& rect) const
{
    SetGUIClipRect(visible);
    Rectf c = m_Padding.Remove(rect);
    if (m_TextClipping != 0)
    {
        // The area is cut to the visible part before it is shifted: 5 to 95 within a visible 0 to
        // 60 becomes 5 to 60, and offsets of -10 in total move that to -5 to 50.
        c.Intersect(visible);
        c.x += m_ContentOffset.x + m_ClipOffset.x;
        c.y += m_ContentOffset.y + m_ClipOffset.y;
        SetGUIClipRect(c);
    }
    return c;
}

void GUIStyle::DrawSelection(GUIState& state, const Rectf& rect, const GUIContent& content, int first, int last,
                             const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    if (!state.enabled)
        return;
    const Rectf& visible = state.clipState.GetVisibleRect();
    const Rectf c = ClipToText(visible, rect);
    const float lineHeight = GetLineHeight();
    const auto cursorAt = [&](int index) {
        const Vector2f p = GetCursorPixelPosition(state, rect, content, index);
        // GetCursorPixelPosition includes m_ClipOffset, but the quads are placed without it, so it
        // is taken off again.
        return Vector2f(p.x - m_ClipOffset.x, p.y - m_ClipOffset.y);
    };
    if (first == last)
    {
        Vector2f p = cursorAt(first);
        // A cursor after the last character that reaches the right edge moves one pixel left: in a
        // rect ending at 100, a cursor at 100 fills 99 to 100.
        if (first == static_cast<int>(content.text.size()) && p.x >= rect.x + rect.width)
            p.x -= 1.0f;
        DrawQuad({p.x, p.y, 1.0f, lineHeight}, Multiply(state.color, cursorColor));
    }
    else
    {
        const ColorRGBAf color = Multiply(state.color, selectionColor);
        // Ordering the ends here lets `first` lie after `last`, as when a selection is extended
        // backwards.
        const Vector2f p1 = cursorAt(std::min(first, last));
        const Vector2f p2 = cursorAt(std::max(first, last));
        if (p1.y == p2.y)
        {
            DrawQuad({p1.x, p1.y, p2.x - p1.x + 1.0f, lineHeight}, color);
        }
        else
        {
            // A selection over several lines takes up to three quads: the first line from its
            // start to the right edge, the full lines between as one block, and the last line up
            // to its end. With line height 15 and ends at y 0 and 45, the block starts at 15 and
            // is 30 high; for neighbouring lines its height is 0.
            DrawQuad({p1.x, p1.y, c.x + c.width - p1.x, lineHeight}, color);
            DrawQuad({c.x, p1.y + lineHeight, c.width, p2.y - p1.y - lineHeight}, color);
            // A selection ending at the very start of a line would otherwise leave a sliver one
            // pixel wide there.
            if (p2.x != c.x)
                DrawQuad({c.x, p2.y, p2.x - c.x + 1.0f, lineHeight}, color);
        }
    }
    if (m_TextClipping != 0)
        SetGUIClipRect(visible);
}

void GUIStyle::DrawComposition(GUIState& state, const Rectf& rect, const GUIContent& content, int first, int last,
                               const GUIStyleState& styleState) const
{
    if (!state.enabled)
        return;
    const Rectf& visible = state.clipState.GetVisibleRect();
    const Rectf c = ClipToText(visible, rect);
    // The underline takes the text colour of the drawn state with both GUI tints, not the
    // selection colour.
    const ColorRGBAf color = Multiply(Multiply(styleState.m_TextColor, state.color), state.contentColor);
    const float lineHeight = GetLineHeight();
    // The underline is at least one pixel thick, and its lower edge sits at 95% of the line
    // height: a height of 20 gives thickness 1 at offset 18, a height of 40 gives 1.2 at 36.8.
    const float thickness = std::max(1.0f, lineHeight * 0.03f);
    const float below = lineHeight * 0.95f - thickness;
    const auto cursorAt = [&](int index) {
        const Vector2f p = GetCursorPixelPosition(state, rect, content, index);
        return Vector2f(p.x - m_ClipOffset.x, p.y - m_ClipOffset.y);
    };
    const Vector2f p1 = cursorAt(std::min(first, last));
    const Vector2f p2 = cursorAt(std::max(first, last));
    float x = p1.x;
    float y = p1.y;
    // Lines are stepped in whole pixels: a height of 15.2 steps by 16, so from y 0 to 32 the loop
    // underlines the lines at 0 and 16, and the quad after it the one at 32. The 0.01 in the loop
    // test keeps a tiny difference in y from adding another line.
    const float step = std::ceil(lineHeight);
    // A line height of 0 would never reach the last line.
    while (step > 0.0f && static_cast<double>(y) < static_cast<double>(p2.y) - 0.01)
    {
        DrawQuad({x, y + below, c.x + c.width - x + 1.0f, thickness}, color);
        y += step;
        // Lines after the first start at the left edge of the content area.
        x = c.x;
    }
    DrawQuad({x, y + below, p2.x - x + 1.0f, thickness}, color);
    if (m_TextClipping != 0)
        SetGUIClipRect(visible);
}

// Uses `position` as given, without rounding or fixed sizes, and draws under whatever clip is
// already set.
void GUIStyle::DrawCursor(GUIState& state, const Rectf& position, const GUIContent& content, int index,
                          const ColorRGBAf& cursorColor) const
{
    if (!state.enabled)
        return;
    const Vector2f p = GetCursorPixelPosition(state, position, content, index);
    DrawQuad({p.x - m_ClipOffset.x, p.y - m_ClipOffset.y, 1.0f, GetLineHeight()}, Multiply(state.color, cursorColor));
}
