#include "Gui/GUITexture.h"

#include "Assets/Resources/ResourceManager.h"
#include "Core/Log/Log.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Shaders/TexEnv.h"
#include "Graphics/Textures/Texture.h"
#include "Gui/GUIStyle.h"
#include "Objects/ObjectRegistry.h"

#include <array>

namespace
{
InstanceID s_Material = kNoInstanceID;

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

constexpr std::uint32_t kChannels = ChannelBit(kChannelPosition) | ChannelBit(kChannelColor) | ChannelBit(kChannelUV0);

std::int32_t MainTexName()
{
    static const std::int32_t s_Name = Fenwright::FastPropertyName::Init("_MainTex");
    return s_Name;
}

// Writes the quad or the nine-slice grid into a chunk of the dynamic buffer; false when none could be had.
bool WriteChunk(const Rectf& screen, const Rectf& source, int left, int right, int top, int bottom, float tw, float th,
                ColorRGBA color)
{
    const float x0 = RoundGUI(screen.x);
    const float x1 = RoundGUI(screen.x + screen.width);
    const float y0 = RoundGUI(screen.y);
    const float y1 = RoundGUI(screen.y + screen.height);
    const float u0 = source.x;
    const float u1 = source.x + source.width;
    const float t0 = source.y;
    const float t1 = source.y + source.height;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    const bool hasBorders = left != 0 || right != 0 || top != 0 || bottom != 0;
    if (!hasBorders)
    {
        if (!vbo.GetChunk(kChannels, 4, 6, kDrawTriangles, &vertexMemory, &indexMemory))
            return false;
        auto* vertices = static_cast<GUIVertex*>(vertexMemory);
        vertices[0] = {x0, y1, 0.0f, color, u0, t0};
        vertices[1] = {x1, y1, 0.0f, color, u1, t0};
        vertices[2] = {x0, y0, 0.0f, color, u0, t1};
        vertices[3] = {x1, y0, 0.0f, color, u1, t1};
        constexpr std::array<std::uint16_t, 6> kIndices = {0, 2, 1, 1, 2, 3};
        std::copy(kIndices.begin(), kIndices.end(), static_cast<std::uint16_t*>(indexMemory));
        vbo.ReleaseChunk(4, 6);
        return true;
    }
    if (!vbo.GetChunk(kChannels, 16, 54, kDrawTriangles, &vertexMemory, &indexMemory))
        return false;
    const std::array<float, 4> xs = {x0, x0 + static_cast<float>(left), x1 - static_cast<float>(right), x1};
    const std::array<float, 4> us = {u0, u0 + static_cast<float>(left) / tw, u1 - static_cast<float>(right) / tw, u1};
    const std::array<float, 4> ys = {y1, y1 - static_cast<float>(bottom), y0 + static_cast<float>(top), y0};
    const std::array<float, 4> vs = {t0, t0 + static_cast<float>(bottom) / th, t1 - static_cast<float>(top) / th, t1};
    auto* vertices = static_cast<GUIVertex*>(vertexMemory);
    for (std::size_t row = 0; row < 4; ++row)
    {
        for (std::size_t column = 0; column < 4; ++column)
            vertices[row * 4 + column] = {xs[column], ys[row], 0.0f, color, us[column], vs[row]};
    }
    auto* indices = static_cast<std::uint16_t*>(indexMemory);
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const auto a = static_cast<std::uint16_t>(4 * row + column);
            const std::array<std::uint16_t, 6> cell = {a,
                                                       static_cast<std::uint16_t>(a + 4),
                                                       static_cast<std::uint16_t>(a + 1),
                                                       static_cast<std::uint16_t>(a + 1),
                                                       static_cast<std::uint16_t>(a + 4),
                                                       static_cast<std::uint16_t>(a + 5)};
            indices = std::copy(cell.begin(), cell.end(), indices);
        }
    }
    vbo.ReleaseChunk(16, 54);
    return true;
}
} // namespace

Material* GetGUITextureMaterial()
{
    if (auto* material = ObjectCast<Material>(InstanceIDToObject(s_Material)))
        return material;
    auto* shader =
        ObjectCast<Shader>(ResourceManager::GetBuiltinResource(ClassID::Shader, "Internal-GUITexture.shader"));
    Material* material = shader != nullptr ? Material::CreateMaterial(*shader, HideFlags::HideAndDontSave) : nullptr;
    s_Material = material != nullptr ? material->GetInstanceID() : kNoInstanceID;
    return material;
}

void SetGUITextureProperties(Fenwright::PropertySheet& properties, Texture* texture)
{
    properties.SetTexture(MainTexName(), texture);
    Fenwright::TexEnv* texEnv = properties.FindTexEnv(MainTexName());
    if (texEnv == nullptr || texEnv->scaleOffsetCompanion == nullptr)
        return;
    const std::array<float, 2>& scale = texture->GetUVScale();
    float* scaleOffset = texEnv->scaleOffsetCompanion;
    scaleOffset[0] = scale[0];
    scaleOffset[1] = scale[1];
    scaleOffset[2] = 0.0f;
    scaleOffset[3] = 0.0f;
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top,
                    int bottom, ColorRGBA color, Material* material)
{
    Material* shared = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        LogError("DrawGUITexture: texture is null");
        return;
    }
    if (material == nullptr)
        material = shared;
    if (material == nullptr || !IsGfxDevice())
        return;
    const auto tw = static_cast<float>(texture->GetDataWidth());
    const auto th = static_cast<float>(texture->GetDataHeight());
    if (!WriteChunk(screenRect, sourceRect, left, right, top, bottom, tw > 0.0f ? tw : 1.0f, th > 0.0f ? th : 1.0f,
                    color))
        return;
    Fenwright::PropertySheet* properties = material->GetProperties();
    if (properties == nullptr)
        return;
    SetGUITextureProperties(*properties, texture);
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        if (const Fenwright::ParserChannelBindings* parsed = material->SetPass(pass))
            vbo.DrawChunk(VertexChannelBindings(*parsed));
    }
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA color, Material* material)
{
    DrawGUITexture(screenRect, texture, {0.0f, 0.0f, 1.0f, 1.0f}, 0, 0, 0, 0, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom,
                    ColorRGBA color, Material* material)
{
    DrawGUITexture(screenRect, texture, {0.0f, 0.0f, 1.0f, 1.0f}, left, right, top, bottom, color, material);
}
