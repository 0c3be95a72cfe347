/*
 * Loads and stores a font asset and routes text requests to one of two glyph sources: a packer
 * that renders on demand, or a fixed table built from the stored records. OnLoaded chooses by the
 * convert case, builds one and drops the other. For a dynamic font it ties the faces, the packer
 * and this object together with callbacks: pixels go from the packer through UploadPixels into the
 * texture, and a rebuild caused by a request ends in a scripting call. The callbacks hold this
 * object's address and the packer refers to the faces, which fixes the order of creation and
 * destruction.
 */
#include "Text/Font.h"

#include "Assets/Resources/ResourceManager.h"
#include "Core/Log/Log.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Objects/Transfer/Transfers.h"
#include "Scripting/ScriptingInvocation.h"
#include "Text/DynamicFontTexture.h"
#include "Text/DynamicFonts.h"
#include "Text/FontFaces.h"
#include "Text/StaticFontTable.h"
#include "Text/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr int kTextureSideLimit = 4096;
constexpr int kFilterBilinear = 1;
constexpr int kWrapClamp = 1;
constexpr int kLinearColorSpace = 1;
constexpr const char* kDefaultFontFamily = "Arial";
} // namespace

Font::Font(MemoryLabel label) : Super(label) {}

// The packer refers to the faces: it goes first.
Font::~Font()
{
    m_Dynamic.reset();
    m_Faces.reset();
}

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A dynamic font renders its glyphs at run time: it stores none and keeps its own table when read.
    if (IsDynamic())
    {
        // The field stays in the stream with an empty list, so both kinds of font have the same
        // sequence of fields. This relies on m_ConvertCase being transferred earlier: on a read,
        // IsDynamic already sees the stored value.
        std::vector<CharacterInfo> none;
        transfer.Transfer(none, "m_CharacterRects");
    }
    else
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    transfer.Transfer(m_Texture, "m_Texture", kMetaHidden);
    transfer.TransferWithTypeName(m_KerningValues, "m_KerningValues", "map", kMetaHidden);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kMetaHidden);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kMetaHidden);
    transfer.Align();
    // Stored as a float; read back truncated toward zero, and bounded to int.
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kMetaHidden);
    if constexpr (TransferFunction::IsReading())
    {
        // Casting a NaN or a value outside int is undefined, so those are sorted out first: NaN,
        // infinities and negatives give 0, 3e9 gives the int maximum, 12.9 gives 12. The int
        // maximum becomes 2147483648 as a float, hence >= and not >.
        if (!std::isfinite(fontSize) || fontSize < 0.0f)
            m_FontSize = 0;
        else if (fontSize >= static_cast<float>(std::numeric_limits<int>::max()))
            m_FontSize = std::numeric_limits<int>::max();
        else
            m_FontSize = static_cast<int>(fontSize);
    }
    transfer.Transfer(m_Ascent, "m_Ascent", kMetaHidden);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kMetaHidden);
    transfer.Transfer(m_FontNames, "m_FontNames", kMetaHidden);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kMetaHidden);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

INSTANTIATE_OBJECT_TRANSFER(Font);

void Font::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // Comes before the branch because both kinds of font take their line spacing from the field it
    // rescales, and the static table its records too.
    ConvertLegacyPixelScale();
    if (!IsDynamic())
    {
        m_Dynamic.reset();
        m_Faces.reset();
        ResetCharacterTables();
        return;
    }
    m_Static.reset();
    if (m_FontNames.empty())
    {
        LogError("Font does not contain font names!");
        m_FontNames.emplace_back("Arial");
    }
    // On a repeated load the old packer must go before the next line destroys the faces it refers
    // to.
    m_Dynamic.reset();
    m_Faces = std::make_unique<FontFaces>();
    // Must precede SetFontNames, since it may put the embedded family at the front of m_FontNames.
    LoadEmbeddedFontData();
    m_Faces->SetFontNames(m_FontNames);
    m_Faces->SetRenderingMode(m_FontRenderingMode);
    // Both lists are passed as functions, so each call sees which fonts have faces at that moment.
    // A fallback that is missing, not dynamic or not loaded yet has none and is skipped.
    m_Faces->SetFallbackFonts(
        [this] {
            std::vector<FontFaces*> faces;
            for (const PPtr<Font>& fallback : m_FallbackFonts)
            {
                if (const Font* font = fallback.Get(); font != nullptr && font->m_Faces)
                    faces.push_back(font->m_Faces.get());
            }
            return faces;
        },
        [] {
            const Font* builtin = GetDefaultFont();
            return builtin != nullptr && builtin->m_Faces ? std::vector<FontFaces*>{builtin->m_Faces.get()}
                                                          : std::vector<FontFaces*>{};
        });
    // Without a device there are no caps to ask and the constant alone decides. With one, a device
    // maximum of 2048 gives 2048 and 16384 gives 4096.
    const int limit = IsGfxDevice() ? std::min(GetGraphicsCaps().maxTextureSize, kTextureSideLimit) : kTextureSideLimit;
    m_Dynamic =
        std::make_unique<DynamicFontTexture>(*m_Faces, m_FontSize, limit, m_CharacterSpacing, m_CharacterPadding);
    m_Dynamic->UseStoredMetrics(m_Ascent, m_LineSpacing);
    m_Dynamic->SetDefaultStyle(static_cast<int>(m_DefaultStyle & (FontStyle::kBold | FontStyle::kItalic)));
    m_Dynamic->SetKerning(m_KerningValues, m_Kerning);
    m_Dynamic->SetUploadHook([this](int x, int y, int width, int height, const std::uint8_t* pixels) {
        UploadPixels(x, y, width, height, pixels);
    });
    m_Dynamic->SetTextureRebuiltCallback([this] { CallRebuildCallback(); });
    // Comes last because the rebuild hands the whole zeroed texture to the upload hook, which
    // gives the Texture2D its size and format. With the hook set later, that first upload would be
    // lost.
    m_Dynamic->RebuildDynamicTexture();
}

// The face of the font's own file is looked for under its family, which leads the names.
void Font::LoadEmbeddedFontData()
{
    if (m_FontData.empty())
        return;
    std::string family;
    if (!m_Faces->SetFontData({m_FontData.begin(), m_FontData.end()}, &family))
    {
        LogError("Failed to load font from memory");
        return;
    }
    // Only the front name is compared: family X with names Arial, X gives X, Arial, X. Another
    // load then adds nothing, as X already leads.
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);
}

// A negative pixel scale is the glyph size of an old font whose records were in texture units: they become pixels.
void Font::ConvertLegacyPixelScale()
{
    // The converted scale is positive, so loading again does not convert twice. Written as a
    // negation, the test also returns for NaN.
    if (!(m_PixelScale < 0.0f))
        return;
    const Texture* texture = m_Texture.Get();
    if (texture == nullptr)
    {
        if (Material* material = m_DefaultMaterial.Get(); material != nullptr)
            texture = ObjectCast<Texture>(
                InstanceIDToObject(material->GetTexture(Fenwright::FastPropertyName::Init("_MainTex"))));
    }
    const float width = texture != nullptr ? static_cast<float>(texture->GetDataWidth()) : 0.0f;
    // With a pixel scale of -16 and a texture 256 wide, the scale is 16 / 256 = 0.0625. Each
    // record then gets a box of 16 by -16, and a width of 0.5 becomes 8. Without a texture the
    // scale is 1 and widths and line spacing keep their values.
    const float scale = width > 0.0f ? -m_PixelScale / width : 1.0f;
    m_PixelScale = scale;
    for (CharacterInfo& info : m_CharacterRects)
    {
        info.vert = {0.0f, 0.0f, 1.0f / scale, -1.0f / scale};
        info.width /= scale;
    }
    m_LineSpacing /= scale;
}

Material* Font::GetDefaultMaterial() const
{
    return m_DefaultMaterial.Get();
}

void Font::SetDefaultMaterial(Material* material)
{
    m_DefaultMaterial = material;
}

Texture* Font::GetTexture() const
{
    return m_Texture.Get();
}

void Font::SetTexture(Texture* texture)
{
    m_Texture = texture;
}

void Font::SetKerningValues(std::vector<KerningPair> pairs)
{
    // Compares the characters and not the amount, so duplicates of a pair are all kept, in no
    // fixed order among themselves.
    std::sort(pairs.begin(), pairs.end(), [](const KerningPair& a, const KerningPair& b) { return a.first < b.first; });
    m_KerningValues = std::move(pairs);
    // Before the font is loaded there is nothing to tell; OnLoaded passes the stored pairs on.
    if (TextFont* font = GetTextFont(); font != nullptr)
        font->SetKerning(m_KerningValues, m_Kerning);
}

bool Font::RequestCharactersInTexture(std::u16string_view text, int size, int style,
                                      const std::vector<TextFormatChange>& formatChanges)
{
    // Tests the packer and not the convert case, so a dynamic font that is not loaded yet answers
    // true as well.
    if (!m_Dynamic)
        return true;
    return m_Dynamic->RequestCharactersInTexture(text, size, style, formatChanges);
}

TextFont* Font::GetTextFont() const
{
    if (m_Dynamic)
        return m_Dynamic.get();
    return m_Static.get();
}

bool Font::HasCharacter(std::uint32_t ch)
{
    // Answered without asking the faces, so true does not promise that one of them has the glyph.
    // A line feed, 10, gives false.
    if (IsDynamic())
        return ch >= 32;
    return GetCharacterInfo(ch, 0, 0) != nullptr;
}

const CharacterInfo* Font::GetCharacterInfo(std::uint32_t ch, int size, int style)
{
    TextFont* font = GetTextFont();
    return font != nullptr ? font->GetCharacterInfo(ch, size, style) : nullptr;
}

// A record without an index takes its place in the list.
void Font::ResetCharacterTables()
{
    for (std::size_t position = 0; position < m_CharacterRects.size(); ++position)
    {
        // ~0u marks a missing index; at position 3 it becomes 3. The number is written into the
        // font's own records, so it is also what a later store writes.
        if (m_CharacterRects[position].index == ~0u)
            m_CharacterRects[position].index = static_cast<std::uint32_t>(position);
    }
    // Destroys the previous table, so a pointer taken from GetTextFont before this call is dead
    // afterwards.
    m_Static =
        std::make_unique<StaticFontTable>(m_FontSize, m_Ascent, m_LineSpacing, m_AsciiStartOffset, m_ConvertCase);
    m_Static->SetCharacters(m_CharacterRects);
    m_Static->SetKerning(m_KerningValues, m_Kerning);
}

const std::vector<CharacterInfo>& Font::GetCharacters() const
{
    return m_Dynamic ? m_Dynamic->GetCharacterRects() : m_CharacterRects;
}

void Font::SetCharacterInfos(std::vector<CharacterInfo> characters)
{
    for (CharacterInfo& character : characters)
        character.lastUsedFrame = 0;
    if (m_Dynamic)
        m_Dynamic->ReplaceCharacterRects(std::move(characters));
    else
    {
        m_CharacterRects = std::move(characters);
        ResetCharacterTables();
    }
    ClearTextMeshGeneratorCache();
}

void Font::SetFontNames(std::vector<std::string> names)
{
    if (!IsDynamic())
    {
        LogError("Font.names can only be set for dynamic fonts.");
        return;
    }
    // An equal list must not reach the packer, which would empty its texture and drop cached
    // meshes for nothing. The names held include the embedded family put in front at load, so a
    // list without it counts as a change.
    if (names == m_FontNames)
        return;
    m_FontNames = std::move(names);
    if (m_Dynamic)
        m_Dynamic->SetFontNames(m_FontNames);
}

// The texture is the font's own: it takes the packer's size, and its device copy is the only one that counts.
void Font::UploadPixels(int x, int y, int width, int height, const std::uint8_t* pixels)
{
    auto* texture = ObjectCast<Texture2D>(m_Texture.Get());
    if (texture == nullptr || width <= 0 || height <= 0)
        return;
    // Only an upload of the packer's full size may remake the texture, since it alone brings a
    // value for every pixel. When size, format and device copy already match, a whole upload takes
    // the path below and overwrites in place.
    const bool whole = x == 0 && y == 0 && width == m_Dynamic->GetTexWidth() && height == m_Dynamic->GetTexHeight();
    if (whole && (texture->GetDataWidth() != width || texture->GetDataHeight() != height ||
                  texture->GetTextureFormat() != kTexFormatAlpha8 || !texture->IsUploaded()))
    {
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1))
            return;
        texture->SetIsUnreloadable(true);
        texture->SetFilterMode(kFilterBilinear);
        texture->SetWrapMode(kWrapClamp);
        std::memcpy(texture->GetRawImageData(), pixels, static_cast<std::size_t>(width) * height);
        texture->UpdateImageData();
        return;
    }
    const int textureWidth = texture->GetDataWidth();
    // The texture can differ from the packer's size, for instance after SetTexture. A rectangle
    // that does not fit is dropped whole, because the copy below would write outside the stored
    // rows: x 250 and width 10 end at 260 in a texture 256 wide.
    if (x < 0 || y < 0 || x + width > textureWidth || y + height > texture->GetDataHeight())
        return;
    // The stored pixels follow, so that an upload from them later shows the same glyphs. A texture that let go of
    // them after its upload (one loaded from data does) still takes the rect on the device.
    if (std::uint8_t* stored = texture->GetRawImageData())
    {
        // Source rows lie at the rectangle's width, stored rows at the texture's. For an 8 wide
        // rectangle at x 10, y 4 in a texture 256 wide, row 2 is read from offset 16 and written
        // to 6 * 256 + 10 = 1546.
        for (int row = 0; row < height; ++row)
            std::memcpy(stored + static_cast<std::size_t>(y + row) * textureWidth + x,
                        pixels + static_cast<std::size_t>(row) * width, static_cast<std::size_t>(width));
    }
    if (!IsGfxDevice() || !texture->IsUploaded())
        return;
    const PlayerSettings* settings = GetPlayerSettings();
    // The texture's stored color space counts only when the player settings ask for linear;
    // otherwise, or without settings, 0 is passed.
    const int colorSpace = settings != nullptr && static_cast<int>(settings->GetActiveColorSpace()) == kLinearColorSpace
                               ? texture->GetStoredColorSpace()
                               : 0;
    GetGfxDevice().UploadTextureSubData2D(texture->GetDeviceTextureID(), pixels,
                                          static_cast<std::size_t>(width) * height, 0, x, y, width, height,
                                          kTexFormatAlpha8, colorSpace);
}

void Font::CallRebuildCallback()
{
    InvokeWrapperMethod(*this, "InvokeFontTextureRebuildCallback_Internal");
}

Font* GetDefaultFont()
{
    // Kept by instance ID; looked up again only when the built-in resources were loaded anew.
    static PPtr<Font> font;
    if (font.Get() == nullptr)
    {
        font = ObjectCast<Font>(ResourceManager::GetBuiltinResource(ClassID::Font, "Arial.ttf"));
        // Its face answers for the first fallback family too, also where the device has no such font.
        if (Font* loaded = font.Get(); loaded != nullptr && loaded->m_Faces)
            loaded->m_Faces->AlsoServeFontDataAs(kDefaultFontFamily);
    }
    return font.Get();
}

void RegisterTextClasses()
{
    // The FreeType start-up and cleanup hang on this class's registration, so the library stays
    // null until the initialize hook has run.
    RegisterObjectClass<Font>({.initialize = InitializeDynamicFonts, .cleanUp = CleanupDynamicFonts});
}
