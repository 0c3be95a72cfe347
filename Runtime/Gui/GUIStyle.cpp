/*
 * Draws a control from its style: picks the look for its condition, paints the background, then
 * lays out and paints image and text. DrawForControl works out hover, active and focus from the
 * mouse, the hot control and the keyboard control, and passes them to Draw, which snaps the
 * rectangle to whole units and calls DrawBackground before DrawContent. CalcContentRects is the
 * layout step and depends on its arguments alone. The default and built-in fonts are shared by all
 * styles and kept as instance IDs, so a destroyed font is noticed at the next lookup.
 */
#include "Gui/GUIStyle.h"

#include "Assets/Resources/ResourceManager.h"
#include "Core/Log/Log.h"
#include "Graphics/Textures/Texture2D.h"
#include "Gui/GUIClipTexture.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyleTextGenerator.h"
#include "Objects/ObjectRegistry.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>

namespace
{
InstanceID s_DefaultFont = kNoInstanceID;
InstanceID s_BuiltinFont = kNoInstanceID;

Font* LoadBuiltinFont()
{
    Object* font = ResourceManager::GetBuiltinResource(ClassID::Font, "Arial.ttf");
    return ObjectCast<Font>(font);
}

// Only a background makes a state count. One that sets just a text colour is passed over when a
// look is chosen.
bool IsUsable(const GUIStyleState& state)
{
    return state.m_Background.Get() != nullptr;
}

bool Contains(const Rectf& rect, Vector2f point)
{
    // Left and top edges are inside, right and bottom are not, so a point on the border of two
    // adjoining controls hits one of them. With x 10 and width 20, 10 is inside and 30 is outside.
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Later checks override earlier ones: active beats focus, and focus beats hover. Active also needs
// the mouse over the control, and focus without a background of its own borrows the hover look.
// Null means that none applies and the caller takes its normal state.
const GUIStyleState* ChooseCandidate(const GUIStyleState& hover, const GUIStyleState& focused,
                                     const GUIStyleState& active, bool isHover, bool isActive, bool hasKeyboardFocus)
{
    const GUIStyleState* candidate = nullptr;
    if (isHover && IsUsable(hover))
        candidate = &hover;
    if (hasKeyboardFocus)
    {
        if (IsUsable(focused))
            candidate = &focused;
        else if (IsUsable(hover))
            candidate = &hover;
    }
    if (isActive && isHover && IsUsable(active))
        candidate = &active;
    return candidate;
}

// The scale for an image beside or above a text: at most 1, never below 0.
float ClampScale(float scale)
{
    // The scale turns negative when the text alone is larger than the box; the image then shrinks
    // to nothing.
    return scale < 0.0f ? 0.0f : std::min(1.0f, scale);
}

} // namespace

// Works in three steps: scale the image to the room the text leaves, align the combined size in
// the box, then place both parts within it. For a 100 x 20 box at the origin, a 40 x 40 image left
// of a 50 x 16 text is scaled by 0.5 to 20 x 20, and the needed size is 70 x 20. Alignment 4
// without offset gives x 15, so the image is at 15, 0 and the text at 36, 2.
GUIContentRects CalcContentRects(const Rectf& c, Vector2f imageSize, Vector2f textSize, int imagePosition,
                                 int alignment, Vector2f offset)
{
    const float iw = imageSize.x;
    const float ih = imageSize.y;
    const float tw = textSize.x;
    const float th = textSize.y;
    GUIContentRects result;
    float scaledWidth = iw;
    float scaledHeight = ih;
    const auto scaleImage = [&](float scale) {
        scaledWidth = RoundGUI(iw * scale);
        scaledHeight = RoundGUI(ih * scale);
    };
    switch (static_cast<ImagePosition>(imagePosition))
    {
    case ImagePosition::ImageLeft:
        // Without an image the width is 0; the test avoids dividing by it.
        if (iw > 0.0f)
            scaleImage(ClampScale(std::min((c.width - tw) / iw, c.height / ih)));
        result.needed = {scaledWidth + tw, std::max(scaledHeight, th)};
        break;
    case ImagePosition::ImageAbove:
        if (iw > 0.0f)
            scaleImage(ClampScale(std::min(c.width / iw, (c.height - th) / ih)));
        result.needed = {std::max(scaledWidth, tw), scaledHeight + th};
        break;
    case ImagePosition::ImageOnly:
        if (iw > 0.0f)
            scaleImage(std::min(1.0f, std::min(c.height / ih, c.width / iw)));
        result.needed = {scaledWidth, scaledHeight};
        break;
    case ImagePosition::TextOnly:
        result.needed = {tw, th};
        break;
    }
    float hx = 0.0f;
    float vy = 0.0f;
    // The nine values form a 3 x 3 grid, column from the remainder and row from the quotient: 5
    // gives 1.0 across and 0.5 down, which is right and middle. Values outside 0 to 8 fall back to
    // top left.
    if (alignment >= 0 && alignment <= 8)
    {
        hx = static_cast<float>(alignment % 3) * 0.5f;
        vy = static_cast<float>(alignment / 3) * 0.5f;
    }
    const float x = RoundGUI(c.x + (c.width - result.needed.x) * hx + offset.x);
    const float y = RoundGUI(c.y + (c.height - result.needed.y) * vy + offset.y);
    // A part without width becomes an empty rectangle, which DrawContent recognises by its zero
    // width and skips.
    const auto make = [](float rx, float ry, float w, float h) { return w > 0.0f ? Rectf{rx, ry, w, h} : Rectf{}; };
    switch (static_cast<ImagePosition>(imagePosition))
    {
    case ImagePosition::ImageLeft:
        result.image = make(x, y + (result.needed.y - scaledHeight) * 0.5f, scaledWidth, scaledHeight);
        // The text starts one unit after the image, but without an image it starts at the left
        // edge.
        result.text = make(scaledWidth > 0.0f ? x + scaledWidth + 1.0f : x, y + (result.needed.y - th) * 0.5f, tw, th);
        break;
    case ImagePosition::ImageAbove:
        result.image = make(RoundGUI(x + (result.needed.x - scaledWidth) * 0.5f), y, scaledWidth, scaledHeight);
        result.text = make(RoundGUI(x + (result.needed.x - tw) * 0.5f), y + scaledHeight, tw, th);
        break;
    case ImagePosition::ImageOnly:
        result.image = make(RoundGUI(x + (result.needed.x - scaledWidth) * 0.5f), y, scaledWidth, scaledHeight);
        break;
    case ImagePosition::TextOnly:
        result.text = make(x, y, tw, th);
        break;
    }
    return result;
}

float RoundGUI(float value)
{
    // Halves go up for both signs: 2.5 becomes 3 and -2.5 becomes -2, whereas std::round would
    // give -3.
    return std::floor(value + 0.5f);
}

Rectf RectOffset::Add(const Rectf& r) const
{
    return {r.x - static_cast<float>(m_Left), r.y - static_cast<float>(m_Top),
            r.width + static_cast<float>(m_Left + m_Right), r.height + static_cast<float>(m_Top + m_Bottom)};
}

// The inverse of Add. With left 4 and right 6, x 10 and width 100 become 14 and 90. The size is
// not clamped, so offsets larger than the rectangle make it negative.
Rectf RectOffset::Remove(const Rectf& r) const
{
    return {r.x + static_cast<float>(m_Left), r.y + static_cast<float>(m_Top),
            r.width - static_cast<float>(m_Left + m_Right), r.height - static_cast<float>(m_Top + m_Bottom)};
}

GUIStyleState* GUIStyle::GetStyleState(int index)
{
    // The order of this table is the meaning of the index: four plain states, then their "on"
    // counterparts. The result points into the style and is valid only as long as the style is.
    GUIStyleState* states[kStateCount] = {&m_Normal,   &m_Hover,   &m_Active,   &m_Focused,
                                          &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused};
    return index >= 0 && index < kStateCount ? states[index] : nullptr;
}

RectOffset* GUIStyle::GetRectOffset(int index)
{
    RectOffset* offsets[kOffsetCount] = {&m_Border, &m_Margin, &m_Padding, &m_Overflow};
    return index >= 0 && index < kOffsetCount ? offsets[index] : nullptr;
}

// Tries the style's own font, the default font, the built-in font found earlier, and last loads
// the built-in one. A failed load stores no ID, so the next call tries again; callers have to
// expect null.
Font* GUIStyle::GetCurrentFont() const
{
    if (Font* own = m_Font.Get())
        return own;
    if (Font* font = ObjectCast<Font>(InstanceIDToObject(s_DefaultFont)))
        return font;
    if (Font* builtin = ObjectCast<Font>(InstanceIDToObject(s_BuiltinFont)))
        return builtin;
    Font* builtin = LoadBuiltinFont();
    s_BuiltinFont = builtin != nullptr ? builtin->GetInstanceID() : kNoInstanceID;
    if (builtin == nullptr)
        LogInfo("Couldn't load default font or font material!");
    return builtin;
}

void GUIStyle::SetDefaultFont(Font* font)
{
    // Null selects the built-in font, loaded here if it is not in memory yet. If that fails too,
    // no default is set and GetCurrentFont goes on to its own fallback.
    if (font == nullptr)
        font = ObjectCast<Font>(InstanceIDToObject(s_BuiltinFont));
    if (font == nullptr)
    {
        font = LoadBuiltinFont();
        s_BuiltinFont = font != nullptr ? font->GetInstanceID() : kNoInstanceID;
    }
    s_DefaultFont = font != nullptr ? font->GetInstanceID() : kNoInstanceID;
}

const GUIStyleState& GUIStyle::GetStateForDraw(const GUIState& state, bool isHover, bool isActive, bool on,
                                               bool hasKeyboardFocus) const
{
    if (!on)
    {
        const GUIStyleState* candidate =
            ChooseCandidate(m_Hover, m_Focused, m_Active, isHover, isActive, hasKeyboardFocus);
        // A disabled control shows the normal look whatever the mouse or keyboard does.
        if (!state.enabled)
            candidate = &m_Normal;
        if (candidate == nullptr || !IsUsable(*candidate))
            return m_Normal;
        return *candidate;
    }
    const GUIStyleState* candidate =
        ChooseCandidate(m_OnHover, m_OnFocused, m_OnActive, isHover, isActive, hasKeyboardFocus);
    // The "on" side has two fallbacks: first the "on" normal state, then, if that has no
    // background either, the plain normal state.
    if (candidate == nullptr || !IsUsable(*candidate) || !state.enabled)
        candidate = &m_OnNormal;
    if (!IsUsable(*candidate))
        return m_Normal;
    return *candidate;
}

void GUIStyle::Draw(GUIState& state, const Rectf& position, const GUIContent& content, bool isHover, bool isActive,
                    bool on, bool hasKeyboardFocus) const
{
    const float width = m_FixedWidth != 0.0f ? m_FixedWidth : position.width;
    const float height = m_FixedHeight != 0.0f ? m_FixedHeight : position.height;
    const float x0 = RoundGUI(position.x);
    const float y0 = RoundGUI(position.y);
    // The edges are rounded, not the size, so adjoining controls still meet. With x 10.4 and width
    // 20.3 the right edge 30.7 becomes 31, exactly where a neighbour starting at 30.7 begins; the
    // drawn width is 21.
    const float x1 = RoundGUI(position.x + width);
    const float y1 = RoundGUI(position.y + height);
    const Rectf rect{x0, y0, x1 - x0, y1 - y0};
    const Rectf& visible = state.clipState.GetVisibleRect();
    // Skips controls wholly above or below the visible area; the horizontal position is not
    // tested.
    if (y1 < visible.y || y0 > visible.y + visible.height)
        return;
    isHover = isHover && state.shared->hoverAllowed;
    const GUIStyleState& drawState = GetStateForDraw(state, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, rect, drawState);
    DrawContent(state, rect, content, drawState);
}

void GUIStyle::DrawForControl(GUIState& state, const Rectf& position, const GUIContent& content, int controlID,
                              bool on) const
{
    const bool mouseIn = Contains(position, state.GetEvent().mousePosition);
    const bool insideClip = state.clipState.IsMouseInsideClip();
    const int hot = state.shared->hotControl;
    bool isHover = false;
    if (mouseIn && insideClip)
    {
        // Set even when another control is hot: the mouse is over the GUI although this control
        // shows no hover. The manager keeps the value as its last mouse-used answer.
        state.mouseUsed = true;
        isHover = hot == 0 || hot == controlID;
    }
    // A pressed control loses its active look while the mouse is dragged off it, though it stays
    // hot.
    const bool isActive = state.enabled && hot == controlID && mouseIn;
    // Focus can be held without being shown: keyboardFocusVisible affects the look and the
    // keyboard tooltip here, not the focus itself.
    const bool hasFocus = state.keyboardControl == controlID && state.enabled && state.keyboardFocusVisible;
    Draw(state, position, content, isHover, isActive, on, hasFocus);
    if (!content.tooltip.empty())
    {
        // The hot control keeps its tooltip even after the mouse has left it.
        if ((mouseIn && insideClip) || hot == controlID)
            state.SetMouseTooltip(content.tooltip);
        if (hasFocus)
            state.SetKeyboardTooltip(content.tooltip);
    }
}

void GUIStyle::DrawBackground(GUIState& state, const Rectf& rect, const GUIStyleState& styleState) const
{
    SetGUIClipRect(state.clipState.GetVisibleRect());
    Texture2D* background = styleState.m_Background.Get();
    if (background == nullptr)
        return;
    ColorRGBAf color = Multiply(state.color, state.backgroundColor);
    // Disabled controls are drawn at half opacity; images and text get the same treatment below.
    if (!state.enabled)
        color.a *= 0.5f;
    // Overflow enlarges only the painted background, while the content is laid out from the
    // original rectangle.
    DrawGUIStyleTexture(m_Overflow.Add(rect), background, color, static_cast<float>(m_Border.m_Left),
                        static_cast<float>(m_Border.m_Right), static_cast<float>(m_Border.m_Top),
                        static_cast<float>(m_Border.m_Bottom));
}

void GUIStyle::DrawContent(GUIState& state, const Rectf& rect, const GUIContent& content,
                           const GUIStyleState& styleState) const
{
    ColorRGBAf imageColor = Multiply(state.color, state.contentColor);
    if (!state.enabled)
        imageColor.a *= 0.5f;

    TextMeshGenerator* text = nullptr;
    Vector2f textSize;
    if (m_ImagePosition != static_cast<int>(ImagePosition::ImageOnly) && !content.text.empty())
    {
        // The text is generated before the layout because its measured size decides how much room
        // the image gets.
        text = GetTextGenerator(state, rect, content, styleState);
        if (text != nullptr)
            textSize = {text->GetRect().width, text->GetRect().height};
    }
    Texture* image = m_ImagePosition != static_cast<int>(ImagePosition::TextOnly) ? content.image.Get() : nullptr;
    const float imageWidth = image != nullptr ? static_cast<float>(image->GetDataWidth()) : 0.0f;
    const float imageHeight = image != nullptr ? static_cast<float>(image->GetDataHeight()) : 0.0f;

    const Rectf contentRect = m_Padding.Remove(rect);
    const GUIContentRects rects = CalcContentRects(contentRect, {imageWidth, imageHeight}, textSize, m_ImagePosition,
                                                   m_Alignment, m_ContentOffset);
    const Rectf& visible = state.clipState.GetVisibleRect();
    Rectf clip = visible;
    bool narrowed = false;
    // The clip is narrowed only when the style asks for clipping and the content does not fit the
    // padded area.
    if (m_TextClipping != 0 && (rects.needed.x > contentRect.width || rects.needed.y > contentRect.height))
    {
        clip = contentRect;
        clip.x += m_ContentOffset.x + m_ClipOffset.x;
        clip.y += m_ContentOffset.y + m_ClipOffset.y;
        clip.Intersect(visible);
        // Nothing of the content is visible. Returning here needs no restore, because the narrowed
        // clip has not been set yet.
        if (clip.width == 0.0f || clip.height == 0.0f)
            return;
        narrowed = true;
    }
    SetGUIClipRect(clip);
    if (rects.text.width != 0.0f && text != nullptr)
        DrawGUIStyleText(*this, rects.text, *text);
    if (rects.image.width != 0.0f && image != nullptr)
        DrawGUIStyleTexture(rects.image, image, imageColor, 0.0f, 0.0f, 0.0f, 0.0f);
    // Puts the visible area back, so the narrow clip does not affect what is drawn next.
    if (narrowed)
        SetGUIClipRect(visible);
}

TextMeshGenerator* GUIStyle::GetTextGenerator(const GUIState& state, const Rectf& rect, const GUIContent& content,
                                              const GUIStyleState& colorSource) const
{
    // Text is also tinted by the chosen state's own colour, which images are not.
    ColorRGBAf color = Multiply(Multiply(colorSource.m_TextColor, state.color), state.contentColor);
    if (!state.enabled)
        color.a *= 0.5f;
    ColorRGBA packed;
    packed.FromColorRGBAf(color);
    // Uses the same padded rectangle as DrawContent, so text is generated for the area it is later
    // aligned in.
    return GetStyleTextGenerator(m_Padding.Remove(rect), content, GetCurrentFont(), m_Alignment, m_WordWrap, m_RichText,
                                 packed, m_FontSize, m_FontStyle, m_ImagePosition);
}
