// Lays a UTF-16 text out in a dynamic font as one textured quad per character, and keeps the results in a
// process-wide cache so that text drawn every frame is laid out once. Text space: x grows to the right from the
// line origin, y downward from the top of the first line, one unit is one font pixel. Each character index, and the
// end of the text, owns four vertices (upper left, upper right, lower right, lower left); a character that shows
// nothing has a degenerate quad. The cache is flushed whenever a font's texture is rebuilt, so a text asked for
// again is laid out with the new texture coordinates. Main thread only.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Rectf.h"
#include "Core/Math/Vector2f.h"
#include "Text/TextMarkup.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextFont;
class VertexChannelBindings;

struct TextVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    ColorRGBA color;
    float u = 0.0f;
    float v = 0.0f;
};

struct TextMeshSettings
{
    float wordWrapWidth = 0.0f;
    // 0 upper left .. 8 lower right, row by row.
    int anchor = 0;
    // 0 left, 1 centre, 2 right; 3 takes the anchor's column.
    int alignment = 0;
    float lineSpacing = 1.0f;
    float tabSize = 16.0f;
    bool richText = false;
    TextFont* font = nullptr;
    // 0 for the font's own size.
    int fontSize = 0;
    int fontStyle = 0;
    ColorRGBA color{255, 255, 255, 255};
    bool pixelCorrect = false;

    bool operator==(const TextMeshSettings&) const = default;
};

class TextMeshGenerator
{
public:
    static constexpr int kMaxMaterials = 8;
    static constexpr std::size_t kMaxCharacters = 16382;

    TextMeshGenerator(std::u16string text, const TextMeshSettings& settings);

    const TextMeshSettings& GetSettings() const { return m_Settings; }
    const std::u16string& GetText() const { return m_Text; }
    const Rectf& GetRect() const { return m_Rect; }
    const std::vector<TextVertex>& GetVertices() const { return m_Vertices; }
    // Six indices per visible character, by material.
    const std::vector<std::uint16_t>& GetIndices(int material) const { return m_Indices[material]; }
    int GetMaterialCount() const { return m_MaterialCount; }

    Vector2f GetTextOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    int GetCursorIndexAtPosition(const Rectf& rect, Vector2f point) const;

    // Draws the characters of material 0 through the device's dynamic buffer, with the pass applied by the caller
    // and the text placed by its matrices; stamps the entry as used in `frame`.
    void RenderRaw(const VertexChannelBindings& channels, int frame);

    int lastUsedFrame = 0;

private:
    void Generate();

    std::u16string m_Text;
    TextMeshSettings m_Settings;
    Rectf m_Rect;
    std::vector<TextVertex> m_Vertices;
    std::array<std::vector<std::uint16_t>, kMaxMaterials> m_Indices;
    int m_MaterialCount = 1;
    std::vector<Vector2f> m_CursorPositions;
};

// The cached layout for these settings, made when absent. Valid until the next trim or flush. Null without a font.
TextMeshGenerator* GetTextMeshGenerator(std::u16string_view text, TextMeshSettings settings, int frame);
// Drops the entries not used in the last six frames.
void TrimTextMeshGeneratorCache(int frame);
void ClearTextMeshGeneratorCache();
std::size_t GetTextMeshGeneratorCacheSize();
