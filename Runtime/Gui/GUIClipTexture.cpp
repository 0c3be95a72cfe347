/*
 * Keeps the clip rectangle, the clip texture and the GUI materials in file-level variables that
 * the functions below share. SetGUIClipRect has to run before the drawing it should affect: it
 * stores the rectangle for the emptiness test and loads the matching texture matrix into the
 * device. The two draw functions then fetch their material, whose creation also makes the clip
 * texture if needed, and return without drawing when the rectangle is empty or there is no device.
 */
#include "Gui/GUIClipTexture.h"

#include "Assets/Resources/ResourceManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureFromFunction.h"
#include "Gui/GUIStyle.h"
#include "Gui/GUIStyleFont.h"
#include "Gui/GUIStyleTextGenerator.h"
#include "Gui/GUITexture.h"
#include "Objects/ObjectRegistry.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"

#include <cstring>

namespace
{
constexpr int kClipTextureSize = 16;
constexpr std::uint8_t kOpaque = 255;
// One texel of the 16 is 1 / 16 = 0.0625 wide, so the interior starts after the first texel and
// spans 14 / 16 = 0.875, ending at 0.9375 where the last texel begins. Both values must change
// together with kClipTextureSize.
constexpr float kInteriorStart = 0.0625f;
constexpr float kInteriorSpan = 0.875f;

// Objects are remembered by instance ID, not by pointer, so a destroyed one fails the lookup and
// is made again on the next request.
InstanceID s_ClipTexture = kNoInstanceID;
InstanceID s_BlitMaterial = kNoInstanceID;
InstanceID s_BlendMaterial = kNoInstanceID;
InstanceID s_TextMaterial = kNoInstanceID;
Rectf s_ClipRect{0.0f, 0.0f, 1.0f, 1.0f};

std::int32_t ClipTextureName()
{
    static const Fenwright::KeptPropertyName s_Name("_GUIClipTexture");
    return s_Name.Get();
}

// Made from the built-in shader on first use; the clip texture goes in with it.
Material* GetMaterial(InstanceID& cache, std::string_view shaderName)
{
    if (auto* material = ObjectCast<Material>(InstanceIDToObject(cache)))
        return material;
    auto* shader = ObjectCast<Shader>(ResourceManager::GetBuiltinResource(ClassID::Shader, shaderName));
    Material* material = shader != nullptr ? Material::CreateMaterial(*shader, HideFlags::HideAndDontSave) : nullptr;
    // A failed creation stores no ID, so the next call tries again instead of remembering the
    // failure.
    cache = material != nullptr ? material->GetInstanceID() : kNoInstanceID;
    if (Texture2D* clip = InitializeGUIClipTexture(); clip != nullptr && material != nullptr)
        material->SetTexture(ClipTextureName(), clip->GetInstanceID());
    return material;
}

} // namespace

Texture2D* InitializeGUIClipTexture()
{
    if (auto* texture = ObjectCast<Texture2D>(InstanceIDToObject(s_ClipTexture)))
        return texture;
    const auto fill = [](Texture2D*, std::uint8_t* pixel, int x, int y, int width, int height) {
        // With 16 texels a side, x and y from 1 to 14 are opaque and 0 and 15 form the ring.
        const bool interior = x != 0 && y != 0 && x != width - 1 && y != height - 1;
        *pixel = interior ? kOpaque : 0;
    };
    Texture2D* texture = CreateTextureFromFunction(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, fill, false);
    if (texture == nullptr)
        return nullptr;
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    s_ClipTexture = texture->GetInstanceID();
    Fenwright::GetGlobalProperties().SetTexture(ClipTextureName(), texture);
    return texture;
}

Material* GetGUIBlitMaterial()
{
    return GetMaterial(s_BlitMaterial, "Internal-GUITextureBlit.shader");
}

Material* GetGUIBlendMaterial()
{
    return GetMaterial(s_BlendMaterial, "Internal-GUITextureClip.shader");
}

Material* GetGUITextMaterial()
{
    return GetMaterial(s_TextMaterial, "Internal-GUITextureClipText.shader");
}

Matrix4x4f CalcGUIClipTextureMatrix(const Rectf& rect)
{
    Matrix4x4f matrix = Matrix4x4f::kIdentity;
    // An empty rect would scale by infinity; every point then lands on the transparent corner instead.
    const bool isEmpty = !(rect.width > 0.0f) || !(rect.height > 0.0f);
    // For x = 100 and width = 200, sx is 0.875 / 200 = 0.004375 and the offset 0.0625 - 0.4375 =
    // -0.375. The left edge 100 then maps to 0.0625 and the right edge 300 to 0.9375, the two
    // borders of the interior.
    const float sx = isEmpty ? 0.0f : kInteriorSpan / rect.width;
    const float sy = isEmpty ? 0.0f : kInteriorSpan / rect.height;
    matrix.Get(0, 0) = sx;
    matrix.Get(1, 1) = sy;
    matrix.Get(0, 3) = isEmpty ? 0.0f : kInteriorStart - sx * rect.x;
    matrix.Get(1, 3) = isEmpty ? 0.0f : kInteriorStart - sy * rect.y;
    // The third coordinate comes out as 1 whatever the z of the vertex, so depth has no part in
    // the clipping.
    matrix.Get(2, 2) = 0.0f;
    matrix.Get(2, 3) = 1.0f;
    matrix.Get(3, 3) = 1.0f;
    return matrix;
}

void SetGUIClipRect(const Rectf& rect)
{
    s_ClipRect = rect;
    if (IsGfxDevice())
        GetGfxDevice().SetGUIClipTextureMatrix(CalcGUIClipTextureMatrix(rect));
}

namespace
{
// The negated comparison makes a NaN size count as empty too, in step with the test in
// CalcGUIClipTextureMatrix.
bool IsClipEmpty()
{
    return !(s_ClipRect.width > 0.0f) || !(s_ClipRect.height > 0.0f);
}
} // namespace

void DrawGUIStyleTexture(const Rectf& rect, Texture* texture, const ColorRGBAf& color, float left, float right,
                         float top, float bottom)
{
    if (IsClipEmpty() || !IsGfxDevice())
        return;
    ColorRGBA packed;
    packed.FromColorRGBAf(color);
    // The casts cut border widths toward zero: 2.9 becomes 2.
    DrawGUITexture(rect, texture, static_cast<int>(left), static_cast<int>(right), static_cast<int>(top),
                   static_cast<int>(bottom), packed, GetGUIBlendMaterial());
}

void DrawGUIStyleText(const GUIStyle& style, const Rectf& rect, TextMeshGenerator& text)
{
    if (IsClipEmpty() || !IsGfxDevice())
        return;
    Font* font = style.GetCurrentFont();
    Material* material = GetGUITextMaterial();
    if (font == nullptr || material == nullptr)
        return;
    static const Fenwright::KeptPropertyName s_Color("_Color");
    static const Fenwright::KeptPropertyName s_MainTex("_MainTex");
    material->SetColor(s_Color.Get(), {1.0f, 1.0f, 1.0f, 1.0f});
    // One material serves the texts of every style, so the texture of this font has to be set
    // again for each text.
    Texture* glyphs = GetFontTexture(*font);
    material->SetTexture(s_MainTex.Get(), glyphs != nullptr ? glyphs->GetInstanceID() : kNoInstanceID);

    GfxDevice& device = GetGfxDevice();
    // The early returns all lie above this point, so once the view is replaced by the text's
    // offset, both matrices are sure to be restored below.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Vector2f offset = text.GetTextOffset(rect);
    Matrix4x4f view;
    view.SetTranslate({offset.x, offset.y, 0.0f});
    device.SetViewMatrix(view);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        if (const Fenwright::ParserChannelBindings* parsed = material->SetPass(pass))
            text.RenderRaw(VertexChannelBindings(*parsed), GetTextMeshFrame());
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
