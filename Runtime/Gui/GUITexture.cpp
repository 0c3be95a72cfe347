/*
 * Writes a textured quad or a bordered grid into the shared dynamic vertex buffer and draws it
 * with each pass of a material. The two shorter overloads fill in the full source rectangle, and
 * the first also zero borders, before calling the longest one. That one checks its inputs, writes
 * the geometry, binds the texture and then draws. The geometry is written once and stays in the
 * buffer's chunk for all passes, so nothing else may take a chunk in between.
 */
#include "Gui/GUITexture.h"

#include "Assets/Resources/ResourceManager.h"
#include "Core/Log/Log.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VBO.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Device/VertexChannelLayout.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Shaders/TexEnv.h"
#include "Graphics/Textures/Texture.h"

#include <array>
#include <cmath>

namespace
{
constexpr std::uint32_t kGUIChannels =
    ChannelBit(kChannelPosition) | ChannelBit(kChannelColor) | ChannelBit(kChannelUV0);

// The fields follow the channels in kGUIChannels: position, colour, then texture coordinates.
// Twelve, four and eight bytes make the 24 that the assertion checks; padding or a new field would
// shift every vertex after the first.
struct GUIVertex
{
    float x;
    float y;
    float z;
    ColorRGBA color;
    float u;
    float v;
};
static_assert(sizeof(GUIVertex) == 24);

float RoundPixel(float value)
{
    return std::floor(value + 0.5f);
}

std::int32_t MainTexName()
{
    static const Fenwright::KeptPropertyName s_Name("_MainTex");
    return s_Name.Get();
}

// Shared by all draws that bring no material of their own. Each draw overwrites its texture, so
// nothing may rely on the one left in it.
PPtr<Material> s_GUITextureMaterial;

// Four vertices and two triangles, or sixteen and eighteen; false when the buffer lends no room.
bool WriteGeometry(const Rectf& r, const Rectf& source, int left, int right, int top, int bottom, ColorRGBA color,
                   float textureWidth, float textureHeight)
{
    // The edges are rounded, not the size, so rectangles that share an edge meet without a gap or
    // overlap. An x of 10.4 with a width of 5.3 gives the edges 10 and 16.
    const float x0 = RoundPixel(r.x);
    const float x1 = RoundPixel(r.x + r.width);
    const float y0 = RoundPixel(r.y);
    const float y1 = RoundPixel(r.y + r.height);
    const float u0 = source.x;
    const float u1 = source.x + source.width;
    const float t0 = source.y;
    const float t1 = source.y + source.height;

    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    // One border that is not zero is enough for the grid; the borders that are zero then give
    // cells without area.
    const bool bordered = left != 0 || right != 0 || top != 0 || bottom != 0;
    const std::uint32_t vertexCount = bordered ? 16 : 4;
    const std::uint32_t indexCount = bordered ? 54 : 6;
    // The chunk is asked for with exact counts: four by four vertices, and nine cells of six
    // indices, which makes 54.
    if (!vbo.GetChunk(kGUIChannels, vertexCount, indexCount, kDrawTriangles, &vertexMemory, &indexMemory))
        return false;
    auto* vertices = static_cast<GUIVertex*>(vertexMemory);
    auto* indices = static_cast<std::uint16_t*>(indexMemory);
    if (!bordered)
    {
        // The lowest v goes with the largest y, so v rises as y falls. The grid below keeps the
        // same pairing.
        vertices[0] = {x0, y1, 0.0f, color, u0, t0};
        vertices[1] = {x1, y1, 0.0f, color, u1, t0};
        vertices[2] = {x0, y0, 0.0f, color, u0, t1};
        vertices[3] = {x1, y0, 0.0f, color, u1, t1};
        const std::uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::copy(std::begin(quad), std::end(quad), indices);
    }
    else
    {
        // The insets of the texture coordinates are shares of the whole texture, whatever the source.
        const std::array<float, 4> xs = {x0, x0 + static_cast<float>(left), x1 - static_cast<float>(right), x1};
        // A left border of 8 in a texture 64 wide moves u in by 0.125, while the same border moves
        // x in by 8.
        const std::array<float, 4> us = {u0, u0 + static_cast<float>(left) / textureWidth,
                                         u1 - static_cast<float>(right) / textureWidth, u1};
        const std::array<float, 4> ys = {y1, y1 - static_cast<float>(bottom), y0 + static_cast<float>(top), y0};
        const std::array<float, 4> vs = {t0, t0 + static_cast<float>(bottom) / textureHeight,
                                         t1 - static_cast<float>(top) / textureHeight, t1};
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
                vertices[4 * row + column] = {xs[column], ys[row], 0.0f, color, us[column], vs[row]};
        }
        int written = 0;
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 3; ++column)
            {
                // Index of the cell's first corner; adding 1 goes to the next column and adding 4
                // to the next row. Row 1, column 2 starts at 6 and gives the triangles 6, 10, 7
                // and 7, 10, 11.
                const auto a = static_cast<std::uint16_t>(4 * row + column);
                for (const int offset : {0, 4, 1, 1, 4, 5})
                    indices[written++] = static_cast<std::uint16_t>(a + offset);
            }
        }
    }
    vbo.ReleaseChunk(vertexCount, indexCount);
    return true;
}
} // namespace

Material* GetGUITextureMaterial()
{
    // Looked up through the pointer each time, so a material that has gone is made again. A
    // missing shader is not remembered either, and the next call tries once more.
    if (Material* material = s_GUITextureMaterial.Get(); material != nullptr)
        return material;
    auto* shader =
        ObjectCast<Shader>(ResourceManager::GetBuiltinResource(ClassID::Shader, "Internal-GUITexture.shader"));
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, HideFlags::HideAndDontSave);
    s_GUITextureMaterial = material;
    return material;
}

void SetGUITextureProperties(Fenwright::PropertySheet& properties, Texture& texture)
{
    // A texture drawn from a padded copy carries the share of it that the picture fills into the environment
    // itself; the material's own placement is left out.
    properties.SetTexture(MainTexName(), &texture);
    // Written on every draw, because a caller's material may carry a scale and offset of its own.
    properties.SetTextureScale(MainTexName(), 1.0f, 1.0f);
    properties.SetTextureOffset(MainTexName(), 0.0f, 0.0f);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
                    int topBorder, int bottomBorder, ColorRGBA color, Material* material)
{
    if (texture == nullptr)
    {
        LogError("DrawGUITexture: texture is null");
        return;
    }
    // The shared material is looked up only when it is needed, so that a missing one is reported only then.
    if (material == nullptr)
        material = GetGUITextureMaterial();
    if (material == nullptr || !IsGfxDevice())
        return;
    // At least 1, since the border shares are divided by these sizes.
    const float textureWidth = static_cast<float>(std::max(texture->GetDataWidth(), 1));
    const float textureHeight = static_cast<float>(std::max(texture->GetDataHeight(), 1));
    if (!WriteGeometry(screenRect, sourceRect, leftBorder, rightBorder, topBorder, bottomBorder, color, textureWidth,
                       textureHeight))
        return;
    Fenwright::PropertySheet* properties = material->GetProperties();
    if (properties == nullptr)
        return;
    // The change is marked and the texture bound before the first SetPass, so that the passes are
    // set up with this texture.
    material->SetPropertiesChanged();
    SetGUITextureProperties(*properties, *texture);
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        // A pass that gives no channels is skipped; the remaining ones still draw the same chunk.
        const Fenwright::ParserChannelBindings* channels = material->SetPass(pass);
        if (channels != nullptr)
            vbo.DrawChunk(VertexChannelBindings(*channels));
    }
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA color, Material* material)
{
    DrawGUITexture(screenRect, texture, {0.0f, 0.0f, 1.0f, 1.0f}, 0, 0, 0, 0, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, ColorRGBA color, Material* material)
{
    DrawGUITexture(screenRect, texture, {0.0f, 0.0f, 1.0f, 1.0f}, leftBorder, rightBorder, topBorder, bottomBorder,
                   color, material);
}
