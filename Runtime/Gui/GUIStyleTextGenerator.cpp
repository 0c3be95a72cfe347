/*
 * Turns a style's text settings into a request for a text mesh generator, stamped with the current
 * frame count. GetStyleTextGenerator works out the wrap width from the content rect and the image,
 * then hands over to GetFontTextGenerator, which fills in the settings. A wrap width of 0 means no
 * wrapping. Callers must expect null, which comes back for a font without layout data and for a
 * wrapping style that shows only its image.
 */
#include "Gui/GUIStyleTextGenerator.h"

#include "Graphics/Textures/Texture.h"
#include "Gui/GUIContent.h"
#include "Gui/GUIStyle.h"
#include "Gui/GUIStyleFont.h"
#include "Objects/Managers/TimeManager.h"
#include "Text/TextMeshGenerator.h"

#include <algorithm>

namespace
{
constexpr int kAlignmentFromAnchor = 3;
constexpr float kTabSize = 16.0f;
} // namespace

int GetTextMeshFrame()
{
    const TimeManager* time = GetTimeManager();
    // Without a time manager each request carries frame 0.
    return time != nullptr ? time->GetFrameCount() : 0;
}

TextMeshGenerator* GetFontTextGenerator(const std::u16string& text, Font* font, int alignment, float wrapWidth,
                                        bool richText, ColorRGBA color, int fontSize, int fontStyle)
{
    TextMeshSettings settings;
    settings.font = font != nullptr ? GetFontLayout(*font) : nullptr;
    if (settings.font == nullptr)
        return nullptr;
    settings.wordWrapWidth = wrapWidth;
    settings.anchor = alignment;
    settings.alignment = kAlignmentFromAnchor;
    settings.lineSpacing = 1.0f;
    settings.tabSize = kTabSize;
    settings.richText = richText;
    settings.fontSize = fontSize;
    settings.fontStyle = fontStyle;
    settings.color = color;
    settings.pixelCorrect = true;
    return GetTextMeshGenerator(text, settings, GetTextMeshFrame());
}

TextMeshGenerator* GetStyleTextGenerator(const Rectf& contentRect, const GUIContent& content, Font* font, int alignment,
                                         bool wordWrap, bool richText, ColorRGBA color, int fontSize, int fontStyle,
                                         int imagePosition)
{
    float wrapWidth = 0.0f;
    if (wordWrap)
    {
        if (imagePosition == static_cast<int>(ImagePosition::ImageOnly))
            return nullptr;
        wrapWidth = contentRect.width;
        const Texture* image = content.image.Get();
        if (imagePosition == static_cast<int>(ImagePosition::ImageLeft) && image != nullptr)
        {
            const auto width = static_cast<float>(image->GetDataWidth());
            const auto height = static_cast<float>(image->GetDataHeight());
            // An image with no width or height takes no room, and would divide by zero below.
            if (width > 0.0f && height > 0.0f)
            {
                // The image shrinks to fit the content rect but is not enlarged: 40 by 40 in a
                // rect of 100 by 20 scales by 0.5, takes 20 and leaves 80 for the text.
                const float scale =
                    std::clamp(std::min(contentRect.height / height, contentRect.width / width), 0.0f, 1.0f);
                wrapWidth -= RoundGUI(width * scale);
            }
        }
    }
    // Padding wider than the rect (measuring a wrapped style in the zero rect does this) would wrap at every
    // character; it wraps nowhere instead.
    return GetFontTextGenerator(content.text, font, alignment, std::max(wrapWidth, 0.0f), richText, color, fontSize,
                                fontStyle);
}
