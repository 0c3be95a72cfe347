/*
 * Turns a blit into four vertices sent through the device's dynamic vertex buffer once for each
 * material pass. Both blit functions bind the source to the material, set the target, save the
 * device state, set a 0..1 projection and then draw. That order matters: the state is saved after
 * the target changes and before the projection does. Matrices and viewport come back when the
 * scope ends, but the active target and the texture bound to the material stay as the blit left
 * them.
 */
#include "Graphics/Cameras/ImmediateDraws.h"

#include "Core/Log/Log.h"
#include "Core/Math/ColorRGBA.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/PPtr.h"

#include <array>
#include <cstring>

namespace
{
constexpr const char* kMainTextureName = "_MainTex";
constexpr const char* kBlitCopyShaderName = "Hidden/BlitCopy";

// Resolved through Get() at each use, so a material that no longer resolves is made again instead
// of being used through a stale pointer.
PPtr<Material> s_BlitCopyMaterial;

// Copied byte for byte into the vertex buffer, so the order of the fields has to agree with
// kQuadChannels: position, colour, then texture coordinates.
struct QuadVertex
{
    float x, y, z;
    ColorRGBA color;
    float u, v;
};
// 12 bytes of position, 4 of colour and 8 of texture coordinates; padding would shift every vertex
// after the first.
static_assert(sizeof(QuadVertex) == 24);

constexpr std::uint32_t kQuadChannels =
    ChannelBit(kChannelPosition) | ChannelBit(kChannelColor) | ChannelBit(kChannelUV0);

// The device's matrices and viewport, put back when the draw is done.
class DeviceStateScope
{
public:
    explicit DeviceStateScope(GfxDevice& device)
        : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
          m_Projection(device.GetProjectionMatrix()), m_TransformType(device.GetTransformType()),
          m_Viewport(device.GetViewport())
    {
    }
    ~DeviceStateScope()
    {
        m_Device.SetViewport(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetWorldMatrixAndType(m_World, m_TransformType);
    }
    // A copy would put the state back a second time, when it ends.
    DeviceStateScope(const DeviceStateScope&) = delete;
    DeviceStateScope& operator=(const DeviceStateScope&) = delete;

private:
    GfxDevice& m_Device;
    // Held by value, because SetupTarget overwrites the device's own matrices while the scope is
    // open.
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    std::uint32_t m_TransformType;
    GfxViewport m_Viewport;
};

// Returns the kept material if it still resolves, else makes one from the named shader. A failed
// lookup is not remembered, so the next call searches again.
Material* MaterialOfShaderNamed(PPtr<Material>& kept, const char* shaderName)
{
    if (Material* material = kept.Get())
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, HideFlags::HideAndDontSave);
    kept = material;
    return material;
}

// The viewport over the whole of the target, and matrices that map 0..1 onto it.
void SetupTarget(GfxDevice& device, RenderTexture* destination)
{
    int width = 0;
    int height = 0;
    if (destination != nullptr)
    {
        width = destination->GetDataWidth();
        height = destination->GetDataHeight();
    }
    else
    {
        const RectInt& window = GetRenderManager().GetWindowPixelRect();
        width = window.width;
        height = window.height;
    }
    device.SetViewport(0, 0, width, height);
    Matrix4x4f projection;
    // The depth range of -1 to 100 holds the quads' z of 0.1.
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::kIdentity);
    device.SetWorldMatrixAndType(Matrix4x4f::kIdentity, kNoScaleTransform);
}

// Expects four vertices for each quad. When the buffer gives no chunk, the draw is skipped without
// a message.
void DrawQuads(GfxDevice& device, std::span<const QuadVertex> vertices, const VertexChannelBindings& channels)
{
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* memory = nullptr;
    const auto count = static_cast<std::uint32_t>(vertices.size());
    if (!vbo.GetChunk(kQuadChannels, count, 0, kDrawQuads, &memory, nullptr))
        return;
    std::memcpy(memory, vertices.data(), vertices.size_bytes());
    // The chunk is released with the count written before it is drawn.
    vbo.ReleaseChunk(count, 0);
    vbo.DrawChunk(channels);
}

// Every pass for pass -1, else the one; false for a pass the material does not have.
bool DrawPasses(GfxDevice& device, Material& material, int pass, std::span<const QuadVertex> vertices)
{
    const int passCount = material.GetPassCount();
    if (pass != -1 && (pass < 0 || pass >= passCount))
        return false;
    // With three passes, -1 gives 0 to 3 and draws them all, 2 gives 2 to 3 and draws the last,
    // and 3 was refused above.
    const int first = pass == -1 ? 0 : pass;
    const int end = pass == -1 ? passCount : pass + 1;
    for (int index = first; index < end; ++index)
    {
        // A pass that yields no channel bindings is skipped, and the result is still true.
        if (const Fenwright::ParserChannelBindings* parsed = material.SetPass(index))
            DrawQuads(device, vertices, VertexChannelBindings(*parsed));
    }
    return true;
}

// Counter-clockwise on the target, the side that passes culling.
std::array<QuadVertex, 4> FullScreenQuad(Vector2f uvOffset)
{
    const ColorRGBA white{255, 255, 255, 255};
    return {{
        {0.0f, 0.0f, 0.1f, white, 0.0f + uvOffset.x, 0.0f + uvOffset.y},
        {1.0f, 0.0f, 0.1f, white, 1.0f + uvOffset.x, 0.0f + uvOffset.y},
        {1.0f, 1.0f, 0.1f, white, 1.0f + uvOffset.x, 1.0f + uvOffset.y},
        {0.0f, 1.0f, 0.1f, white, 0.0f + uvOffset.x, 1.0f + uvOffset.y},
    }};
}

void BindSource(Material& material, Texture* source)
{
    const std::int32_t mainTexture = Fenwright::FastPropertyName::Init(kMainTextureName);
    // With a null source the material keeps the texture it already has.
    if (source != nullptr && material.HasProperty(mainTexture))
        material.SetTexture(mainTexture, source->GetInstanceID());
}
} // namespace

Material* GetBlitCopyMaterial()
{
    return MaterialOfShaderNamed(s_BlitCopyMaterial, kBlitCopyShaderName);
}

void BlitMaterial(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    BindSource(material, source);
    if (setTarget)
        RenderTexture::SetActive(destination);
    const DeviceStateScope state(device);
    SetupTarget(device, destination);
    const std::array<QuadVertex, 4> quad = FullScreenQuad({0.0f, 0.0f});
    // The pass is checked only here, so a wrong number still leaves the source bound and the
    // target changed.
    if (!DrawPasses(device, material, pass, quad))
        LogError("Invalid pass number for Graphics.Blit");
}

void BlitMultiTap(Texture* source, RenderTexture* destination, Material& material, std::span<const Vector2f> offsets)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    BindSource(material, source);
    RenderTexture::SetActive(destination);
    const DeviceStateScope state(device);
    SetupTarget(device, destination);
    // Offsets count in texels: if the texel size is 1/256, an offset of 2 moves the coordinates by
    // 2/256, about 0.0078. Without a source the size is zero, so each quad is drawn unshifted.
    const std::array<float, 2> texel = source != nullptr ? source->GetTexelSize() : std::array<float, 2>{0.0f, 0.0f};
    for (const Vector2f& offset : offsets)
    {
        const std::array<QuadVertex, 4> quad = FullScreenQuad({offset.x * texel[0], offset.y * texel[1]});
        // Pass -1 is never refused, so the result needs no check.
        DrawPasses(device, material, -1, quad);
    }
}
