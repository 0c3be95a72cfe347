/*
 * Lays a text out into one quad per UTF-16 unit, with a cursor position for each unit and a
 * bounding rectangle, and keeps the results in a cache. GetTextMeshGenerator normalises the
 * settings, looks for an equal entry and otherwise constructs one, which runs the whole layout at
 * once. Drawing and the cursor queries then read the stored arrays and lay nothing out again.
 * Lookup and drawing both stamp the frame number, by which TrimTextMeshGeneratorCache drops
 * entries that have gone unused.
 */
#include "Text/TextMeshGenerator.h"

#include "Core/Log/Log.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VBO.h"
#include "Graphics/Device/VertexChannelLayout.h"
#include "Text/TextFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// Entries are held by pointer so that their addresses stay the same when the vector grows.
std::vector<std::unique_ptr<TextMeshGenerator>>& Cache()
{
    static std::vector<std::unique_ptr<TextMeshGenerator>> cache;
    return cache;
}

// One level of the format stack: style bits 1 for bold and 2 for italic, and a size where 0 is the
// font's own.
struct FormatRecord
{
    int style = 0;
    ColorRGBA color;
    int size = 0;
    int material = 0;
};
} // namespace

// The font in the settings must not be null, as the layout dereferences it at once;
// GetTextMeshGenerator checks this first.
TextMeshGenerator::TextMeshGenerator(std::u16string text, const TextMeshSettings& settings)
    : m_Text(std::move(text)), m_Settings(settings)
{
    Generate();
}

// Slot i of the vertices and cursor positions belongs to unit i of the text, and slot n to its
// end. Units that draw nothing still fill their slot, so the numbering never shifts. Indices and
// the material count are added to without being cleared, so this must run once on a new object.
void TextMeshGenerator::Generate()
{
    TextFont& font = *m_Settings.font;
    const bool pixelCorrect = m_Settings.pixelCorrect;
    // Rounds halves upward, also below zero: 2.5 gives 3 and -2.5 gives -2.
    const auto round = [&](float v) { return pixelCorrect ? std::floor(v + 0.5f) : v; };
    const int fontSize = font.GetFontSize();

    // Markup beyond the characters laid out is cut.
    const std::size_t n = std::min(m_Text.size(), kMaxCharacters);
    const std::u16string_view text(m_Text.data(), n);
    std::vector<TextFormatChange> changes;
    if (m_Settings.richText)
        ParseTextMarkup(text, changes);

    // One size, the largest in use, sets the line height of the whole text; a single large word
    // spreads all lines.
    int largest = m_Settings.fontSize != 0 ? m_Settings.fontSize : fontSize;
    for (TextFormatChange& change : changes)
    {
        if (change.flags & TextFormatFlags::kSize)
            largest = std::max(largest, change.size != 0 ? change.size : fontSize);
        if (change.flags & TextFormatFlags::kMaterial)
        {
            if (change.materialIndex < 0 || change.materialIndex >= kMaxMaterials)
            {
                LogWarning("Only 8 materials are allowed per TextMesh.");
                // Written back into the list, because the layout loop below reads the index from
                // there.
                change.materialIndex = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, change.materialIndex + 1);
        }
    }
    // Must come before the loop, which reads the glyph records. The result is not needed: a
    // character that is still missing is laid out with no size and no advance.
    font.RequestCharactersInTexture(text, m_Settings.fontSize, m_Settings.fontStyle, changes);

    // Sizes are guarded against a font of size 0: the metrics are then taken as they stand.
    const float sizeScale =
        fontSize > 0 && largest > 0 ? static_cast<float>(largest) / static_cast<float>(fontSize) : 1.0f;
    // Only a dynamic font draws a larger size: the first line moves down to make room for it.
    const float firstLineOffset = font.IsDynamic() ? round(font.GetAscent() * (sizeScale - 1.0f)) : 0.0f;
    // With a font size of 16, a line spacing of 18.4, a largest size of 32 and a factor of 1, this
    // is 36.8, or 37 when rounded to pixels.
    const float lineAdvance = round(font.GetLineSpacing() * sizeScale * m_Settings.lineSpacing);
    const bool wrap = m_Settings.wordWrapWidth != 0.0f;
    const float tabSize = m_Settings.tabSize;

    // One slot more than there are units, for the newline that the loop adds at the end.
    m_Vertices.assign(4 * n + 4, TextVertex{});
    m_CursorPositions.assign(n + 1, Vector2f{});
    std::vector<FormatRecord> stack = {{m_Settings.fontStyle, m_Settings.color, m_Settings.fontSize, 0}};

    float penX = 0.0f;
    float penY = firstLineOffset;
    // First slot of the current line, and below it the first slot of the current word. They are
    // equal while the line has no space or tab to break at.
    std::size_t lineStart = 0;
    std::size_t wordStart = 0;
    // Leaves out trailing spaces: their width waits in `whitespace` until a glyph follows them.
    float lineWidth = 0.0f;
    float wordWidth = 0.0f;
    // Where the latest run of spaces began, which is the width of the finished line if it breaks
    // there.
    float whitespaceStartX = 0.0f;
    float wordStartX = 0.0f;
    float whitespace = 0.0f;
    float largestLine = 0.0f;
    std::size_t nextChange = 0;
    // The last character laid out, for kerning; spaces, tabs, newlines and markup leave it.
    int previous = -1;

    // Four corners on one point, with no indices, fill the slot of a unit that draws nothing.
    const auto degenerate = [&](std::size_t slot) {
        for (int k = 0; k < 4; ++k)
            m_Vertices[4 * slot + k] = {penX, penY, 0.0f, stack.back().color, 0.0f, 0.0f};
    };
    // Moves the slots from `from` to `to`, both included, together with their cursor positions, so
    // that the two stay in step.
    const auto shift = [&](std::size_t from, std::size_t to, float dx, float dy) {
        for (std::size_t slot = from; slot <= to && slot <= n; ++slot)
        {
            for (int k = 0; k < 4; ++k)
            {
                m_Vertices[4 * slot + k].x += dx;
                m_Vertices[4 * slot + k].y += dy;
            }
            m_CursorPositions[slot].x += dx;
            m_CursorPositions[slot].y += dy;
        }
    };
    const auto alignLine = [&](std::size_t from, std::size_t to, float width) {
        if (to < from)
            return;
        if (m_Settings.alignment == 1)
            shift(from, to, round(-width * 0.5f), 0.0f);
        else if (m_Settings.alignment == 2)
            shift(from, to, -width, 0.0f);
    };
    // Two triangles that share the diagonal from corner 0 to corner 2. Indices have 16 bits, so
    // slot 16383 is the last that fits: 4 * 16383 + 3 = 65535.
    const auto addQuad = [&](std::size_t slot, int material) {
        const auto base = static_cast<std::uint16_t>(4 * slot);
        for (int offset : {1, 2, 0, 2, 3, 0})
            m_Indices[material].push_back(static_cast<std::uint16_t>(base + offset));
    };
    const auto sizeOf = [&](const FormatRecord& record) { return record.size != 0 ? record.size : fontSize; };

    // Runs to n inclusive: the extra round acts as a newline and finishes the last line.
    for (std::size_t i = 0; i <= n; ++i)
    {
        // A loop, since tags may follow each other directly. The comparison is >= because the
        // closing partner of a quad has the same start as the quad, which i has already passed.
        while (nextChange < changes.size() && i >= static_cast<std::size_t>(changes[nextChange].start))
        {
            const TextFormatChange& change = changes[nextChange++];
            const std::size_t covered = static_cast<std::size_t>(change.length);
            for (std::size_t k = 0; k < covered && i + k <= n; ++k)
                degenerate(i + k);
            i += covered;
            if (i > n)
                i = n;
            if (change.flags & TextFormatFlags::kClosing)
            {
                // The base format at the bottom is never removed, so stack.back() stays valid.
                if (stack.size() > 1)
                    stack.pop_back();
            }
            else
            {
                // Starts from the enclosing format, so italic inside bold gives style 3.
                FormatRecord record = stack.back();
                if (change.flags & TextFormatFlags::kBold)
                    record.style |= 1;
                if (change.flags & TextFormatFlags::kItalic)
                    record.style |= 2;
                if (change.flags & TextFormatFlags::kColor)
                    record.color = change.color;
                if (change.flags & TextFormatFlags::kSize)
                    record.size = change.size;
                if (change.flags & TextFormatFlags::kMaterial)
                    record.material = change.materialIndex;
                stack.push_back(record);
                if ((change.flags & TextFormatFlags::kQuad) && i > 0)
                {
                    // The sprite takes the slot of the tag's last character.
                    const float ascent = font.GetAscent();
                    // The sprite is a square with the ascent at the current size as its side: size
                    // 32 on a font of size 16 with ascent 14 gives 28. Its lower edge stays at
                    // penY + ascent, so a larger one grows upward.
                    const float s = font.IsDynamic() && fontSize > 0
                                        ? static_cast<float>(sizeOf(record)) / fontSize * ascent
                                        : ascent;
                    const std::size_t slot = i - 1;
                    const ColorRGBA color = record.color;
                    m_Vertices[4 * slot + 0] = {penX,  penY + ascent - s, 0.0f,
                                                color, change.quadX,      change.quadY + change.quadHeight};
                    m_Vertices[4 * slot + 1] = {penX + s,
                                                penY + ascent - s,
                                                0.0f,
                                                color,
                                                change.quadX + change.quadWidth,
                                                change.quadY + change.quadHeight};
                    m_Vertices[4 * slot + 2] = {
                        penX + s, penY + ascent, 0.0f, color, change.quadX + change.quadWidth, change.quadY};
                    m_Vertices[4 * slot + 3] = {penX, penY + ascent, 0.0f, color, change.quadX, change.quadY};
                    addQuad(slot, record.material);
                    penX += round(s);
                }
            }
            // Leaves just the inner loop; slot n still goes through the newline branch below.
            if (i == n)
                break;
        }
        // Cursor positions leave out the offset of the first line, so that line is at y = 0
        // whatever the largest size is.
        m_CursorPositions[i] = {penX, penY - firstLineOffset};
        const char16_t c = i < n ? text[i] : u'\n';
        const FormatRecord& top = stack.back();

        if (c == u' ')
        {
            degenerate(i);
            const CharacterInfo* info = font.GetCharacterInfo(u' ', top.size, top.style);
            // A space's advance is scaled by the font's advance factor like every other one.
            const float w = info ? round(info->width * font.GetAdvanceFactor()) : 0.0f;
            // The first space of a run finds `whitespace` still 0 and marks where the run begins.
            if (whitespace == 0.0f)
                whitespaceStartX = penX;
            whitespace += w;
            wordStart = i + 1;
            wordWidth = 0.0f;
            wordStartX = penX + w;
            penX += w;
        }
        else if (c == u'\t')
        {
            if (whitespace == 0.0f)
                whitespaceStartX = penX;
            whitespace = 0.0f;
            // A tab size of 0 or less has no stops: the tab stays where it is.
            const float stop = tabSize > 0.0f ? (std::floor(penX / tabSize) + 1.0f) * tabSize : penX;
            // A stop beyond the wrap width ends the line before the tab, and the next line starts
            // at the first stop.
            if (wrap && stop > m_Settings.wordWrapWidth && tabSize > 0.0f)
            {
                alignLine(lineStart, i - (i > 0 ? 1 : 0), lineWidth);
                penY += lineAdvance;
                penX = lineWidth = tabSize;
                wordStart = lineStart = i + 1;
                largestLine = std::max(largestLine, tabSize);
                degenerate(i);
            }
            else
            {
                penX = lineWidth = stop;
                degenerate(i);
                wordStart = i + 1;
                wordWidth = 0.0f;
                wordStartX = penX;
            }
        }
        else if (c == u'\n')
        {
            degenerate(i);
            // The newline's own slot is included, so the cursor at the end of a line moves with
            // its text.
            alignLine(lineStart, i, lineWidth);
            penX = 0.0f;
            penY += lineAdvance;
            largestLine = std::max(largestLine, lineWidth);
            lineWidth = 0.0f;
            whitespace = 0.0f;
            wordStart = lineStart = i + 1;
        }
        else
        {
            const CharacterInfo* info = font.GetCharacterInfo(c, top.size, top.style);
            Rectf v;
            Rectf t;
            bool flipped = false;
            float w = 0.0f;
            if (info)
            {
                v = {round(info->vert.x), round(info->vert.y), round(info->vert.width), round(info->vert.height)};
                t = info->uv;
                flipped = info->flipped;
                w = round(info->width * font.GetAdvanceFactor());
            }
            if (font.HasKerning() && previous != -1)
            {
                float k = font.GetKerning(static_cast<std::uint16_t>(previous), c);
                // Pair offsets are given at the font's own size: -1.5 at 16 becomes -3 for a text
                // size of 32.
                if (m_Settings.fontSize != 0 && fontSize > 0)
                    k *= static_cast<float>(m_Settings.fontSize) / static_cast<float>(fontSize);
                penX += round(k);
            }
            const ColorRGBA color = top.color;
            TextVertex* q = &m_Vertices[4 * i];
            // Glyph boxes measure y against the direction of the pen, hence the subtraction.
            q[0] = {penX + v.x, penY - v.y, 0.0f, color, t.x, t.y + t.height};
            q[1] = {penX + v.x + v.width, penY - v.y, 0.0f, color, t.x + t.width, t.y + t.height};
            q[2] = {penX + v.x + v.width, penY - (v.y + v.height), 0.0f, color, t.x + t.width, t.y};
            q[3] = {penX + v.x, penY - (v.y + v.height), 0.0f, color, t.x, t.y};
            // Swaps the texture coordinates of corners 0 and 2 and leaves 1 and 3, which mirrors
            // the glyph across a diagonal.
            if (flipped)
            {
                q[0].u = t.x + t.width;
                q[0].v = t.y;
                q[2].u = t.x;
                q[2].v = t.y + t.height;
            }
            addQuad(i, std::clamp(top.material, 0, kMaxMaterials - 1));

            // The glyph is already placed, so the whole word up to it moves down. With a wrap
            // width of 100, glyphs 12 wide and a space of 6, the last glyph of "aaaa bbbb" would
            // end at 102. The first line is finished with width 48, slots 5 to 8 move left by 54,
            // and the pen goes from 90 to 36.
            if (wrap && penX + w > m_Settings.wordWrapWidth)
            {
                float finished = whitespaceStartX;
                // The line has no earlier break point, so it breaks in front of this glyph
                // instead.
                if (wordStart == lineStart)
                {
                    wordStart = i;
                    wordWidth = 0.0f;
                    whitespaceStartX = wordStartX = penX;
                    finished = penX;
                }
                // Keeps wordStart - 1 from wrapping below 0 when the very first glyph is too wide.
                if (wordStart > lineStart)
                    alignLine(lineStart, wordStart - 1, finished);
                shift(wordStart, i, -wordStartX, lineAdvance);
                largestLine = std::max(largestLine, lineWidth);
                penX -= wordStartX;
                lineWidth = wordWidth;
                penY += lineAdvance;
                lineStart = wordStart;
                wordStartX = 0.0f;
                whitespace = 0.0f;
            }
            // Added after the wrap test, so that the glyph counts towards the line it ended up on.
            wordWidth += w;
            penX += w;
            lineWidth += w + whitespace;
            whitespace = 0.0f;
            previous = c;
        }
    }

    const float width = round(largestLine);
    m_Rect.y = firstLineOffset;
    // The final newline has moved the pen below the last line, so three lines of 20 give 60 and an
    // empty text still has one line's height.
    m_Rect.height = penY - firstLineOffset;
    m_Rect.width = width;
    m_Rect.x = m_Settings.alignment == 1 ? -round(largestLine * 0.5f) : m_Settings.alignment == 2 ? -width : 0.0f;
}

// Anchors 0 to 8 run row by row from the top left, so 7 is bottom centre; others give no offset.
// The x is an edge or the middle of the rectangle, as alignment has already shifted the lines
// around 0. For a rectangle at y = 10 with height 100 and a text 40 high, the middle row gives 40.
Vector2f TextMeshGenerator::GetTextOffset(const Rectf& r) const
{
    const int anchor = m_Settings.anchor;
    if (anchor < 0 || anchor > 8)
        return {};
    const float h = m_Rect.height;
    const int column = anchor % 3;
    const int row = anchor / 3;
    const float x = column == 0 ? r.x : column == 1 ? r.x + r.width * 0.5f : r.x + r.width;
    const float y = row == 0 ? r.y : row == 1 ? (r.y + (r.y + r.height) - h) * 0.5f : r.y + r.height - h;
    return {std::floor(x + 0.5f), std::floor(y + 0.5f)};
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int index) const
{
    const Vector2f offset = GetTextOffset(rect);
    // Clamps to 0 up to the slot after the last unit; the array always has at least that one.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), m_CursorPositions.size() - 1);
    return {offset.x + m_CursorPositions[at].x, offset.y + m_CursorPositions[at].y};
}

// Binary search over the cursor positions, which relies on them running in reading order, first by
// line and then by x.
int TextMeshGenerator::GetCursorIndexAtPosition(const Rectf& rect, Vector2f point) const
{
    const Vector2f offset = GetTextOffset(rect);
    const Vector2f p{point.x - offset.x, point.y - offset.y};
    const TextFont& font = *m_Settings.font;
    const int size = m_Settings.fontSize != 0 ? m_Settings.fontSize : font.GetFontSize();
    const float scale =
        font.GetFontSize() > 0 ? static_cast<float>(size) / static_cast<float>(font.GetFontSize()) : 1.0f;
    const float lineHeight = std::floor(font.GetLineSpacing() * scale + 0.5f);
    const int n = static_cast<int>(m_CursorPositions.size()) - 1;
    int lo = 0;
    int hi = n;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const Vector2f c = m_CursorPositions[mid];
        if (c.y <= p.y - lineHeight)
            lo = mid + 1;
        else if (c.y > p.y)
            hi = mid - 1;
        else
        {
            // A position owns the space up to halfway to its neighbours: with cursors at 0, 10 and
            // 20, x = 14 gives the middle one. A neighbour on another line is replaced by a far
            // value, so points beside a line go to its first or last position.
            const Vector2f next = m_CursorPositions[std::min(mid + 1, n)];
            const float right = (c.x + (next.y == c.y ? next.x : 10000.0f)) * 0.5f;
            const Vector2f previous = m_CursorPositions[std::max(mid - 1, 0)];
            const float left = (c.x + (previous.y == c.y ? previous.x : -10000.0f)) * 0.5f;
            if (right < p.x)
                lo = mid + 1;
            else if (left > p.x)
                hi = mid - 1;
            else
                return mid;
        }
    }
    // A point above the text leaves hi at -1, which becomes 0; one below it gives the last
    // position.
    return std::max(hi, 0);
}

void TextMeshGenerator::RenderRaw(const VertexChannelBindings& channels, int frame)
{
    // Stamped before the early returns, so a text with nothing to draw stays in the cache too.
    lastUsedFrame = frame;
    // Draws the quads of material 0.
    const std::vector<std::uint16_t>& indices = m_Indices[0];
    if (indices.empty() || !IsGfxDevice())
        return;
    constexpr std::uint32_t kChannels =
        ChannelBit(kChannelPosition) | ChannelBit(kChannelColor) | ChannelBit(kChannelUV0);
    // The vertices are copied as raw bytes, so the struct must match the channels: 12 bytes of
    // position, 4 of colour and 8 of texture coordinates.
    static_assert(sizeof(TextVertex) == 24);
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    const auto vertexCount = static_cast<std::uint32_t>(m_Vertices.size());
    const auto indexCount = static_cast<std::uint32_t>(indices.size());
    if (!vbo.GetChunk(kChannels, vertexCount, indexCount, kDrawTriangles, &vertexMemory, &indexMemory))
        return;
    std::memcpy(vertexMemory, m_Vertices.data(), m_Vertices.size() * sizeof(TextVertex));
    std::memcpy(indexMemory, indices.data(), indices.size() * sizeof(std::uint16_t));
    vbo.ReleaseChunk(vertexCount, indexCount);
    vbo.DrawChunk(channels);
}

// The cache owns the result; the pointer is valid until the entry is trimmed or the cache is
// cleared.
TextMeshGenerator* GetTextMeshGenerator(std::u16string_view text, TextMeshSettings settings, int frame)
{
    if (!settings.font)
        return nullptr;
    // A font that is not dynamic has its own size and style only.
    const bool overridden = !settings.font->IsDynamic() && (settings.fontSize != 0 || settings.fontStyle != 0);
    // Normalised before the search, so that settings with the same effect find the same entry.
    // Below, alignment 3 takes the anchor's column: anchor 5 gives 2, right.
    if (overridden)
        settings.fontSize = settings.fontStyle = 0;
    if (settings.alignment == 3)
        settings.alignment = settings.anchor % 3;
    for (const std::unique_ptr<TextMeshGenerator>& entry : Cache())
    {
        if (entry->GetSettings() == settings && entry->GetText() == text)
        {
            entry->lastUsedFrame = frame;
            return entry.get();
        }
    }
    // Reached when a new entry is made, so a text found in the cache does not repeat the warning.
    if (overridden)
        LogWarning("Font size and style overrides are only supported for dynamic fonts.");
    // Made before it joins the cache: a rebuild of the font while it is laid out flushes the others only.
    auto made = std::make_unique<TextMeshGenerator>(std::u16string(text), settings);
    Cache().push_back(std::move(made));
    return Cache().back().get();
}

// An entry last used in frame 10 is kept through frame 15 and dropped at 16.
void TrimTextMeshGeneratorCache(int frame)
{
    auto& cache = Cache();
    std::erase_if(
        cache, [frame](const std::unique_ptr<TextMeshGenerator>& entry) { return frame - entry->lastUsedFrame >= 6; });
}

// Ends the life of every generator handed out so far.
void ClearTextMeshGeneratorCache()
{
    Cache().clear();
}

std::size_t GetTextMeshGeneratorCacheSize()
{
    return Cache().size();
}
