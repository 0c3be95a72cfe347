// The texture of a dynamic font: every glyph the font has rendered, packed into one 8-bit single-channel image that
// starts at 256 x 256 and doubles one side at a time when a frame's glyphs no longer fit, up to a limit. Glyph
// boxes fill square blocks one after the other; each block keeps its own set of free corner positions. Requesting
// a text renders what the texture lacks; when it is full the texture is rebuilt with this frame's characters, then
// grown, and the rebuilt callback tells text layout and scripts that earlier texture coordinates are void.
//
// The pixels are kept here, top row first, and each change is handed to the upload hook as a sub-rectangle, so the
// device copy can follow. Main thread only.
#pragma once

#include "Core/Math/Rectf.h"
#include "Objects/CharacterInfo.h"
#include "Text/FontFaces.h"
#include "Text/TextFont.h"
#include "Text/TextMarkup.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

class DynamicFontTexture final : public TextFont
{
public:
    // Called with the pixels of a rectangle of the texture; the whole texture, zeroed, after a rebuild.
    using UploadHook = std::function<void(int x, int y, int width, int height, const std::uint8_t* pixels)>;

    // A limit above 4096 is taken as 4096. Negative spacing or padding is 0, and neither may take more than a
    // quarter of the limit.
    DynamicFontTexture(FontFaces& faces, int fontSize, int maxTextureSide, int characterSpacing = 1,
                       int characterPadding = 0);

    bool RebuildDynamicTexture();
    // New families for the faces: the texture is rebuilt empty and cached text meshes are dropped, with no callback.
    void SetFontNames(std::vector<std::string> names);
    bool RequestCharactersInTexture(std::u16string_view text, int size, int style,
                                    const std::vector<TextFormatChange>& formatChanges = {}) override;
    // Puts records given from outside in place of those rendered, as they stand; a record without an index takes
    // its place in the list. The texture is not touched.
    void ReplaceCharacterRects(std::vector<CharacterInfo> characters);
    // Null when the character at that size and style is not in the texture. Stamps it as used this frame.
    const CharacterInfo* GetCharacterInfo(std::uint32_t ch, int size, int style) override;

    // The frame whose rendered characters a rebuild keeps; a request takes the time manager's frame count when
    // there is one.
    void SetFrame(int frame) { m_Frame = frame; }
    void SetUploadHook(UploadHook hook) { m_Upload = std::move(hook); }
    // Runs after a request rebuilt the texture, also when it failed at the limit; never from inside itself.
    void SetTextureRebuiltCallback(std::function<void()> callback) { m_Rebuilt = std::move(callback); }

    bool IsDynamic() const override { return true; }
    int GetFontSize() const override { return m_FontSize; }
    // The ascent and line spacing a font asset stores, used from now on in place of those of the faces.
    void UseStoredMetrics(float ascent, float lineSpacing);
    // Style bits added to every glyph rendered; the records keep the style asked for.
    void SetDefaultStyle(int style) { m_DefaultStyle = style; }

    // At the font's own size: stored, or as the faces gave them at the last build.
    float GetAscent() const override { return m_Ascent; }
    float GetLineSpacing() const override { return m_LineSpacing; }
    int GetTexWidth() const { return static_cast<int>(m_TexWidth); }
    int GetTexHeight() const { return static_cast<int>(m_TexHeight); }
    int GetBlockSize() const { return static_cast<int>(m_BlockSize); }
    const std::vector<std::uint8_t>& GetPixels() const { return m_Pixels; }
    const std::vector<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }

private:
    struct Point
    {
        int x = 0;
        int y = 0;
    };
    struct PointOrder
    {
        bool operator()(const Point& a, const Point& b) const
        {
            const long long sa = static_cast<long long>(a.x) + a.y;
            const long long sb = static_cast<long long>(b.x) + b.y;
            return sa != sb ? sa < sb : (a.x != b.x ? a.x < b.x : a.y < b.y);
        }
    };
    struct Rect
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    struct RetryCharacter
    {
        std::uint32_t ch = 0;
        // -1 for both: from the markup of the text.
        int size = -1;
        int style = -1;
    };
    using Key = std::tuple<std::uint32_t, int, int>;

    void ResetPacking();
    bool IsRectFree(const Rect& rect) const;
    bool AddCharacterToTexture(std::uint32_t ch, int size, int style);
    void AddCharacterInfo(const Rectf& uv, const Rectf& vert, float advance, std::uint32_t ch, bool flipped, int size,
                          int style);
    void GrowTexture(int largestSize);
    std::vector<RetryCharacter> CollectCharactersUsedThisFrame(std::u16string_view text) const;
    bool HasCharacterInTexture(std::uint32_t ch, int size, int style) const;
    Key MakeKey(std::uint32_t ch, int size, int style) const;
    void NotifyRebuilt();

    FontFaces& m_Faces;
    int m_FontSize;
    unsigned m_Limit;
    int m_CharacterSpacing;
    int m_CharacterPadding;
    int m_Frame = 0;
    float m_Ascent = 0.0f;
    float m_LineSpacing = 0.0f;
    bool m_StoredMetrics = false;
    int m_DefaultStyle = 0;

    std::vector<Rect> m_UsedRects;
    std::set<Point, PointOrder> m_FreePositions;
    std::set<Point, PointOrder>::iterator m_NextFreePosition;
    unsigned m_TexWidth = 256;
    unsigned m_TexHeight = 256;
    unsigned m_BlockSize = 1;
    unsigned m_BlockIndex = 0;
    bool m_Built = false;

    std::vector<std::uint8_t> m_Pixels;
    std::vector<CharacterInfo> m_CharacterRects;
    std::map<Key, std::size_t> m_Lookup;
    UploadHook m_Upload;
    std::function<void()> m_Rebuilt;
};
