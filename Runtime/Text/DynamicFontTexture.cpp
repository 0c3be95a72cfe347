/*
 * Packs glyphs, rendered on demand by size and style, into one texture and records where each lies
 * and how it is drawn. RequestCharactersInTexture drives this: it walks a text with its markup and
 * passes missing characters to AddCharacterToTexture, which fills the texture block by block. When
 * no place is left, the texture is rebuilt empty, first at its old size and then larger, until the
 * text fits or the limit is passed. A rebuild drops the records, so coordinates and record
 * pointers taken earlier are stale; NotifyRebuilt announces this to those who hold them.
 */
#include "Text/DynamicFontTexture.h"

#include "Core/Log/Log.h"
#include "Objects/Managers/TimeManager.h"
#include "Text/TextMeshGenerator.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr unsigned kTextureLimit = 4096;

// Rebuild notifications in progress, over all fonts: a callback that requests characters starts no second one.
int g_RebuildNotifications = 0;

// The smallest power of two not below the value: 160 gives 256, 256 stays, and 0 gives 1. It stops
// at 2^31, the largest that a 32-bit unsigned can hold.
unsigned NextPowerOfTwo(unsigned long long value)
{
    unsigned long long power = 1;
    while (power < value && power < (1ull << 31))
        power <<= 1;
    return static_cast<unsigned>(power);
}

struct FormatEntry
{
    int size = 0;
    int style = 0;
};
} // namespace

// Spacing and padding are each held to a quarter of the limit. Spacing plus padding on both sides
// then takes at most three quarters, so AddCharacterToTexture has room left for a glyph. Both read
// m_Limit, which must therefore be declared before them in the class.
DynamicFontTexture::DynamicFontTexture(FontFaces& faces, int fontSize, int maxTextureSide, int characterSpacing,
                                       int characterPadding)
    : m_Faces(faces), m_FontSize(std::max(fontSize, 0)),
      m_Limit(std::min(static_cast<unsigned>(std::max(maxTextureSide, 1)), kTextureLimit)),
      m_CharacterSpacing(std::clamp(characterSpacing, 0, static_cast<int>(m_Limit / 4))),
      m_CharacterPadding(std::clamp(characterPadding, 0, static_cast<int>(m_Limit / 4)))
{
    ResetPacking();
    m_Faces.GetLineMetrics(m_FontSize, m_Ascent, m_LineSpacing);
}

// Empties records, pixels and packing together, since each describes the others. It puts no
// characters back; they return as they are requested again.
bool DynamicFontTexture::RebuildDynamicTexture()
{
    m_CharacterRects.clear();
    m_Lookup.clear();
    // The faces may have changed since the last build.
    if (!m_StoredMetrics)
        m_Faces.GetLineMetrics(m_FontSize, m_Ascent, m_LineSpacing);
    if (m_TexWidth > m_Limit || m_TexHeight > m_Limit)
    {
        LogError("Failed to generate dynamic font texture, because all the needed characters do not fit onto a single "
                 "texture. Try using less text or a smaller font size.");
        m_TexWidth = m_TexHeight = m_Limit;
        return false;
    }
    m_Pixels.assign(static_cast<std::size_t>(m_TexWidth) * m_TexHeight, 0);
    if (m_Upload)
        m_Upload(0, 0, static_cast<int>(m_TexWidth), static_cast<int>(m_TexHeight), m_Pixels.data());
    m_Built = true;
    ResetPacking();
    m_BlockIndex = 0;
    const unsigned wanted = m_FontSize > 0 ? NextPowerOfTwo(8ull * static_cast<unsigned>(m_FontSize)) : 0;
    // A block is meant to be about eight times the font size: size 20 asks for 160, rounded up to
    // 256. A block size already raised by GrowTexture is kept, but a block is never wider than the
    // texture.
    m_BlockSize = std::min(m_TexWidth, std::max(m_BlockSize, wanted));
    return true;
}

// From here on a rebuild keeps these values instead of asking the faces.
void DynamicFontTexture::UseStoredMetrics(float ascent, float lineSpacing)
{
    m_StoredMetrics = true;
    m_Ascent = ascent;
    m_LineSpacing = lineSpacing;
}

// The faces are changed first, because the rebuild reads its line metrics from them.
void DynamicFontTexture::SetFontNames(std::vector<std::string> names)
{
    m_Faces.SetFontNames(std::move(names));
    RebuildDynamicTexture();
    ClearTextMeshGeneratorCache();
}

// Doubles one side at a time, the height first when both are equal: 256 x 256 becomes 256 x 512,
// then 512 x 512. It changes just the numbers and may pass the limit; RebuildDynamicTexture must
// follow, to check them and make the pixels.
void DynamicFontTexture::GrowTexture(int largestSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    // Makes the block fit for the largest size requested: 100 asks for 400, rounded up to 512, as
    // far as the width allows.
    const unsigned wanted = NextPowerOfTwo(4ull * static_cast<unsigned>(std::max(largestSize, 0)));
    m_BlockSize = std::min(m_TexWidth, std::max(m_BlockSize, wanted));
}

// Starts an empty block; positions and used rectangles are relative to its corner. The iterator is
// set last, since clearing the positions invalidates it.
void DynamicFontTexture::ResetPacking()
{
    m_FreePositions.clear();
    m_FreePositions.insert({0, 0});
    m_UsedRects.clear();
    m_NextFreePosition = m_FreePositions.begin();
}

// True if the rectangle lies inside the current block and overlaps none of its used rectangles.
// The comparisons are strict, so touching edges are allowed: one that ends at x = 10 leaves room
// for another that starts there.
bool DynamicFontTexture::IsRectFree(const Rect& r) const
{
    if (r.x < 0 || r.y < 0 || static_cast<long long>(r.x) + r.width > m_BlockSize ||
        static_cast<long long>(r.y) + r.height > m_BlockSize)
        return false;
    for (const Rect& u : m_UsedRects)
    {
        if (u.x + u.width > r.x && u.y + u.height > r.y && u.x < r.x + r.width && u.y < r.y + r.height)
            return false;
    }
    return true;
}

// Renders one glyph, finds it a place in the current block or a later one, copies its pixels and
// records it. False means that no block has room left; nothing is recorded then, and the caller
// has to rebuild.
bool DynamicFontTexture::AddCharacterToTexture(std::uint32_t ch, int size, int style)
{
    const int p = m_CharacterPadding;
    // What a glyph takes beyond its pixels: padding on both sides, spacing once. With spacing 1
    // and padding 2, a 10 x 12 glyph reserves 15 x 17.
    const int box = m_CharacterSpacing + 2 * p;
    RenderedGlyph glyph;
    // A glyph larger than the largest texture can hold is never rendered; it is recorded empty.
    // A glyph with no pixels (a space) keeps its advance.
    if (!m_Faces.RenderGlyph(ch, size, style | m_DefaultStyle, static_cast<int>(m_Limit) - box, glyph))
        glyph = {};
    if (glyph.pixels.empty())
        glyph.width = glyph.rows = 0;

    // Orient: a glyph wider than tall is stored turned, so that tall blocks pack better.
    bool flipped = false;
    int width = glyph.width;
    int rows = glyph.rows;
    std::vector<std::uint8_t> pixels;
    if (width > rows)
    {
        // The pixel in column i of row j moves to row width - 1 - i and column rows - 1 - j. In a
        // glyph 3 wide and 2 tall, the first pixel goes to row 2, column 1 of the turned one,
        // which is 2 wide and 3 tall.
        pixels.resize(glyph.pixels.size());
        for (int j = 0; j < rows; ++j)
        {
            for (int i = 0; i < width; ++i)
                pixels[static_cast<std::size_t>(width - 1 - i) * rows + (rows - 1 - j)] =
                    glyph.pixels[static_cast<std::size_t>(j) * width + i];
        }
        std::swap(width, rows);
        flipped = true;
    }
    else
        pixels = std::move(glyph.pixels);

    const Rectf vert = {glyph.vert.x - static_cast<float>(p), glyph.vert.y - m_Ascent + static_cast<float>(p),
                        glyph.vert.width + 2.0f * static_cast<float>(p),
                        glyph.vert.height - 2.0f * static_cast<float>(p)};

    Rect placed{0, 0, width + box, rows + box};
    bool found = false;
    while (!found)
    {
        for (auto c = m_NextFreePosition; c != m_FreePositions.end(); ++c)
        {
            Rect candidate{c->x, c->y, placed.width, placed.height};
            if (!IsRectFree(candidate))
                continue;
            // Slide left and up into free space, never into column or row 0.
            while (candidate.x > 1 && IsRectFree({candidate.x - 1, candidate.y, candidate.width, candidate.height}))
                --candidate.x;
            while (candidate.y > 1 && IsRectFree({candidate.x, candidate.y - 1, candidate.width, candidate.height}))
                --candidate.y;
            m_UsedRects.push_back(candidate);
            // The position used up is replaced by two new ones, at the top right and bottom left
            // corners of the placed rectangle. The next search goes on from here instead of trying
            // the earlier positions again.
            m_NextFreePosition = m_FreePositions.erase(c);
            m_FreePositions.insert({candidate.x + candidate.width, candidate.y});
            m_FreePositions.insert({candidate.x, candidate.y + candidate.height});
            placed = candidate;
            found = true;
            break;
        }
        if (found)
            break;
        // The search may have begun in the middle, so the positions before it get their turn
        // before the block is given up.
        if (m_NextFreePosition != m_FreePositions.begin())
        {
            m_NextFreePosition = m_FreePositions.begin();
            continue;
        }
        // A 512 x 512 texture with blocks of 256 has four; when the one with index 3 is full, the
        // texture is full. Blocks left behind are not searched again until a rebuild.
        const unsigned blocks = (m_TexHeight / m_BlockSize) * (m_TexWidth / m_BlockSize);
        if (m_BlockIndex + 1 >= blocks)
            return false;
        ++m_BlockIndex;
        ResetPacking();
    }

    // Blocks are numbered along rows. With width 512 and blocks of 256, index 3 gives 768: the
    // remainder 256 is the column and the quotient 1 the second row of blocks, so the corner is at
    // 256, 256.
    const unsigned origin = m_BlockSize * m_BlockIndex;
    const int tx = placed.x + static_cast<int>(origin % m_TexWidth);
    const int ty = placed.y + static_cast<int>(m_BlockSize * (origin / m_TexWidth));
    if (!pixels.empty())
    {
        for (int row = 0; row < rows; ++row)
            std::memcpy(&m_Pixels[static_cast<std::size_t>(ty + p + row) * m_TexWidth + tx + p],
                        &pixels[static_cast<std::size_t>(row) * width], static_cast<std::size_t>(width));
        if (m_Upload)
            m_Upload(tx + p, ty + p, width, rows, pixels.data());
    }
    const float tw = static_cast<float>(m_TexWidth);
    const float th = static_cast<float>(m_TexHeight);
    // Starts at the far edge and runs back with a negative height. With ty 20, rows 8 and padding
    // 1 in a texture 256 high, y is 30/256 and the height -10/256. The padding is included, the
    // spacing is not.
    const Rectf uv = {static_cast<float>(tx) / tw, static_cast<float>(ty + rows + 2 * p) / th,
                      static_cast<float>(width + 2 * p) / tw, -static_cast<float>(rows + 2 * p) / th};
    AddCharacterInfo(uv, vert, glyph.advance, ch, flipped, size, style);
    return true;
}

void DynamicFontTexture::AddCharacterInfo(const Rectf& uv, const Rectf& vert, float advance, std::uint32_t ch,
                                          bool flipped, int size, int style)
{
    CharacterInfo info;
    info.index = ch;
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.flipped = flipped;
    info.lastUsedFrame = m_Frame;
    // The position is taken before the record is appended, when the size of the list is still the
    // index it will get.
    m_Lookup[MakeKey(ch, size, style)] = m_CharacterRects.size();
    m_CharacterRects.push_back(info);
}

// Takes a finished list of records and builds the lookup for it anew; the pixels are not touched.
void DynamicFontTexture::ReplaceCharacterRects(std::vector<CharacterInfo> characters)
{
    m_CharacterRects = std::move(characters);
    m_Lookup.clear();
    for (std::size_t position = 0; position < m_CharacterRects.size(); ++position)
    {
        CharacterInfo& info = m_CharacterRects[position];
        // A record without an index of its own stands for the character of its position in the
        // list.
        if (info.index == ~0u)
            info.index = static_cast<std::uint32_t>(position);
        const Key key = MakeKey(info.index, info.size, info.style);
        // The last record of a character of the plain table wins, the first of any other.
        if (info.index <= 255 && info.size == 0 && info.style == 0)
            m_Lookup[key] = position;
        else
            m_Lookup.try_emplace(key, position);
    }
}

// The font's own size is stored as 0, so with a font size of 20, requests for 0 and for 20 share
// one record.
DynamicFontTexture::Key DynamicFontTexture::MakeKey(std::uint32_t ch, int size, int style) const
{
    return {ch, size == m_FontSize ? 0 : size, style};
}

bool DynamicFontTexture::HasCharacterInTexture(std::uint32_t ch, int size, int style) const
{
    return m_Lookup.contains(MakeKey(ch, size, style));
}

// Null if the character is not in the texture. The pointer leads into m_CharacterRects and is good
// until characters are added or the texture is rebuilt.
const CharacterInfo* DynamicFontTexture::GetCharacterInfo(std::uint32_t ch, int size, int style)
{
    if (size == 0)
        size = m_FontSize;
    const auto found = m_Lookup.find(MakeKey(ch, size, style));
    return found == m_Lookup.end() ? nullptr : &m_CharacterRects[found->second];
}

// Lists what must survive a rebuild: the text's units first, at the same indices so that the
// markup still applies, then the characters marked with the current frame. One in both parts is
// added once, since the request skips what the texture already holds.
std::vector<DynamicFontTexture::RetryCharacter> DynamicFontTexture::CollectCharactersUsedThisFrame(
    std::u16string_view text) const
{
    std::vector<RetryCharacter> retry;
    retry.reserve(text.size());
    for (char16_t unit : text)
        retry.push_back({unit, -1, -1});
    for (const CharacterInfo& info : m_CharacterRects)
    {
        // The stored 0 is turned back into the font size, as these entries carry their real size
        // and style.
        if (info.lastUsedFrame == m_Frame)
            retry.push_back({info.index, info.size == 0 ? m_FontSize : info.size, info.style});
    }
    return retry;
}

void DynamicFontTexture::NotifyRebuilt()
{
    ++g_RebuildNotifications;
    // Meshes made with the old texture coordinates are stale.
    ClearTextMeshGeneratorCache();
    // A rebuild caused from within a callback still clears the mesh cache, but m_Rebuilt is not
    // called again, which could otherwise recurse without end.
    const bool outermost = g_RebuildNotifications == 1;
    if (outermost && m_Rebuilt)
        m_Rebuilt();
    --g_RebuildNotifications;
}

// Makes sure that the text's characters are in the texture. The first pass adds what is missing;
// if the texture fills up, it is rebuilt at its size for the text and this frame's characters, and
// after that grown on each failure. The loop ends because growing passes the limit at some point
// and the rebuild then refuses.
bool DynamicFontTexture::RequestCharactersInTexture(std::u16string_view text, int size, int style,
                                                    const std::vector<TextFormatChange>& formatChanges)
{
    // The player's frame count marks what this frame rendered; without a time manager the frame stays as set.
    if (const TimeManager* time = GetTimeManager(); time != nullptr)
        m_Frame = time->GetFrameCount();
    if (!m_Built && !RebuildDynamicTexture())
        return false;

    std::vector<RetryCharacter> retry;
    bool retrying = false;
    int largest = 0;
    for (;;)
    {
        // Built anew for each pass, as the markup is read from the start again. The bottom entry
        // holds the request's own format and is never popped, even by a surplus closing tag.
        std::vector<FormatEntry> stack = {{std::max(size, 0), style}};
        const std::size_t length = retrying ? retry.size() : text.size();
        std::size_t change = 0;
        bool full = false;
        for (std::size_t i = 0; i < length; ++i)
        {
            // The markup applies to the text, not to the characters appended for the retry.
            while (change < formatChanges.size() && i < text.size() &&
                   i >= static_cast<std::size_t>(std::max(formatChanges[change].start, 0)))
            {
                const TextFormatChange& record = formatChanges[change++];
                if (record.flags & TextFormatFlags::kClosing)
                {
                    if (stack.size() > 1)
                        stack.pop_back();
                }
                else
                {
                    FormatEntry entry = stack.back();
                    if (record.flags & TextFormatFlags::kBold)
                        entry.style |= FontStyle::kBold;
                    if (record.flags & TextFormatFlags::kItalic)
                        entry.style |= FontStyle::kItalic;
                    if (record.flags & TextFormatFlags::kSize)
                        entry.size = std::max(record.size, 0);
                    stack.push_back(entry);
                }
                // Steps over the tag itself, so its letters are not requested. In "<b>Hi</b>" the
                // opening tag takes i from 0 to 3, the H. The surrounding loop then handles a tag
                // that follows directly.
                i += static_cast<std::size_t>(std::max(record.length, 0));
            }
            // Stepping over a tag at the end of the text can bring i to the end of the list.
            if (i >= length)
                break;
            int s = stack.back().size;
            int st = stack.back().style;
            std::uint32_t ch = retrying ? retry[i].ch : text[i];
            // A size of -1 marks a unit of the text, which takes its format from the stack; the
            // appended characters bring their own.
            if (retrying && retry[i].size != -1)
            {
                s = retry[i].size;
                st = retry[i].style;
            }
            if (s == 0)
                s = m_FontSize;
            largest = std::max(largest, s);
            if (ch >= 32 && !HasCharacterInTexture(ch, s, st) && !AddCharacterToTexture(ch, s, st))
            {
                full = true;
                break;
            }
        }
        if (!full)
            break;
        if (retrying)
            GrowTexture(largest);
        else
        {
            // Must be collected before the rebuild below, which clears the records it reads.
            retry = CollectCharactersUsedThisFrame(text);
            retrying = true;
        }
        if (!RebuildDynamicTexture())
        {
            // Every earlier glyph is gone: whatever showed them must know, even though this request failed.
            NotifyRebuilt();
            return false;
        }
    }
    // Without a rebuild the characters already present have kept their places, so nobody needs to
    // be told.
    if (retrying)
        NotifyRebuilt();
    return true;
}
