#include "Particles/ParticleDraw.h"

#include "Core/Containers/dynamic_array.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VBO.h"
#include "Graphics/Device/VertexChannelLayout.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"
#include "Particles/ParticleHierarchy.h"
#include "Particles/ParticleQuads.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kQuadChannels = ChannelBit(kChannelPosition) | ChannelBit(kChannelNormal) |
                                        ChannelBit(kChannelColor) | ChannelBit(kChannelUV0) |
                                        ChannelBit(kChannelTangent);

// The view matrix, put back when the draw is done.
class ViewMatrixScope
{
public:
    explicit ViewMatrixScope(GfxDevice& device) : m_Device(device), m_View(device.GetViewMatrix()) {}
    ~ViewMatrixScope() { m_Device.SetViewMatrix(m_View); }
    ViewMatrixScope(const ViewMatrixScope&) = delete;
    ViewMatrixScope& operator=(const ViewMatrixScope&) = delete;

    const Matrix4x4f& GetView() const { return m_View; }

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
};

// Draws quads written in view space: the view and world matrices are the identity meanwhile.
void DrawWrittenQuads(GfxDevice& device, DynamicVBO& vbo, std::uint32_t vertexCount,
                      const VertexChannelBindings& channels, const Matrix4x4f& view)
{
    vbo.ReleaseChunk(vertexCount, 0);
    device.SetViewMatrix(Matrix4x4f::kIdentity);
    device.SetWorldMatrixAndType(Matrix4x4f::kIdentity, kNoScaleTransform);
    vbo.DrawChunk(channels);
    device.SetViewMatrix(view);
}

// Quads of `particles` in chunks that the draw obtains itself.
void DrawOwnQuads(const ParticleDrawContext& context, const ParticleDrawSettings& settings,
                  const ParticleBuffer& particles, const ParticleRenderScratch& scratch,
                  const VertexChannelBindings& channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const std::size_t count = particles.GetCount();
    for (std::size_t first = 0; first < count;)
    {
        const std::size_t chunk = std::min(count - first, kMaxParticlesPerChunk);
        const auto vertexCount = static_cast<std::uint32_t>(4 * chunk);
        void* memory = nullptr;
        // Refused: the rest of this renderer's particles wait for the next frame.
        if (!vbo.GetChunk(kQuadChannels, vertexCount, 0, kDrawQuads, &memory, nullptr))
            return;
        const std::span<ParticleQuadVertex> target(static_cast<ParticleQuadVertex*>(memory), 4 * chunk);
        WriteParticleQuads(target, context, settings, particles, scratch, first, first + chunk);
        DrawWrittenQuads(device, vbo, vertexCount, channels, context.view);
        first += chunk;
    }
}

Matrix4x4f SystemSpace(const ParticleSystem& system)
{
    const Transform* transform = system.GetGameObject()->GetTransform();
    if (!system.GetMainSettings().moveWithTransform || transform == nullptr)
        return Matrix4x4f::kIdentity;
    return transform->GetLocalToWorldMatrixNoScale();
}

ParticleSystemRenderer* AsParticleRenderer(BaseRenderer* renderer)
{
    return renderer != nullptr && renderer->GetRendererType() == RendererType::ParticleSystem
               ? dynamic_cast<ParticleSystemRenderer*>(renderer)
               : nullptr;
}

ParticleSystem* FindSystem(const ParticleSystemRenderer* renderer)
{
    const GameObject* gameObject = renderer != nullptr ? renderer->GetGameObject() : nullptr;
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}
} // namespace

void DrawParticleHierarchy(ParticleSystem& system, ParticleSystemRenderer& renderer,
                           const VertexChannelBindings& channels, ParticleQuadVertex* target, std::size_t total)
{
    if (total == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const ParticleDrawSettings& settings = renderer.GetDrawSettings();
    const bool meshMode = settings.renderMode == kParticleMeshInstances;
    const std::size_t own = system.GetParticleCount();
    const bool combined = own < total;
    if (meshMode)
        EnableHierarchyAxisOfRotation(system);

    ParticleRenderScratch scratch;
    if (!scratch.Allocate(total))
        return;
    // The hierarchy's particles, copied behind each other into one block, in world space.
    dynamic_array<std::uint8_t> block(MemoryLabel::Particles);
    ParticleBuffer gathered;
    ParticleBuffer* particles = &system.GetParticles();
    Matrix4x4f particleSpace = Matrix4x4f::kIdentity;
    const Matrix4x4f view = device.GetViewMatrix();
    if (combined)
    {
        if (!block.resize_uninitialized(total * ParticleBuffer::kMaxBytesPerParticle))
            return;
        if (meshMode)
            gathered.EnableSpinAxis();
        gathered.AttachToBlock(block.data(), total);
        CombineHierarchyParticles(system, gathered, scratch, meshMode);
        particles = &gathered;
        if (settings.sortMode != kParticleUnsorted)
            SortParticles(view, gathered, settings.sortMode, &scratch);
    }
    else
    {
        particleSpace = SystemSpace(system);
        if (settings.sortMode != kParticleUnsorted)
            SortParticles(view * particleSpace, *particles, settings.sortMode, nullptr);
        system.ComputeRenderData(*particles, scratch, 0, particles->GetCount());
    }

    const Camera* camera = GetRenderManager().GetCurrentCamera();
    ParticleDrawContext context = MakeParticleDrawContext(view, particleSpace, settings, camera);
    int tilesX = 1;
    int tilesY = 1;
    system.GetUVTiles(tilesX, tilesY);
    SetSheet(context, tilesX, tilesY, scratch.hasFrames);

    if (meshMode)
    {
        DrawMeshParticles(renderer, *particles, scratch, view, particleSpace, channels);
        return;
    }
    if (target == nullptr)
    {
        const ViewMatrixScope restore(device);
        DrawOwnQuads(context, settings, *particles, scratch, channels);
        return;
    }
    WriteParticleQuads(std::span<ParticleQuadVertex>(target, 4 * particles->GetCount()), context, settings, *particles,
                       scratch, 0, particles->GetCount());
}

namespace
{
// One group of renderers whose quads share one chunk and one draw.
void DrawParticleBatch(const RenderBatchEntry* entries, int count, std::size_t total,
                       const VertexChannelBindings& channels)
{
    GfxDevice& device = GetGfxDevice();
    const ViewMatrixScope restore(device);
    if (total > kMaxParticlesPerChunk)
    {
        // Only a lone renderer is this large; it draws itself in chunks.
        for (int i = 0; i < count; ++i)
        {
            ParticleSystemRenderer* renderer = AsParticleRenderer(entries[i].renderer);
            if (ParticleSystem* system = FindSystem(renderer))
                DrawParticleHierarchy(*system, *renderer, channels, nullptr, CountHierarchyParticles(*system));
        }
        return;
    }
    DynamicVBO& vbo = device.GetDynamicVBO();
    const auto vertexCount = static_cast<std::uint32_t>(4 * total);
    void* memory = nullptr;
    if (!vbo.GetChunk(kQuadChannels, vertexCount, 0, kDrawQuads, &memory, nullptr))
        return;
    auto* vertices = static_cast<ParticleQuadVertex*>(memory);
    std::size_t written = 0;
    int drawnRenderers = 0;
    for (int i = 0; i < count; ++i)
    {
        ParticleSystemRenderer* renderer = AsParticleRenderer(entries[i].renderer);
        ParticleSystem* system = FindSystem(renderer);
        const std::size_t particles = system != nullptr ? CountHierarchyParticles(*system) : 0;
        if (particles == 0 || written + particles > total)
            continue;
        DrawParticleHierarchy(*system, *renderer, channels, vertices + 4 * written, particles);
        written += particles;
        ++drawnRenderers;
    }
    DrawWrittenQuads(device, vbo, static_cast<std::uint32_t>(4 * written), channels, restore.GetView());
    if (count >= 2)
    {
        GfxDeviceStats& stats = device.GetFrameStats();
        ++stats.batches;
        stats.batchedDrawCalls += drawnRenderers;
        stats.batchedPrimitives += static_cast<std::int64_t>(2 * written);
        stats.batchedVertices += static_cast<std::int64_t>(4 * written);
    }
}
} // namespace

void RenderParticleBatch(const RenderBatchEntry* entries, int count, const VertexChannelBindings& channels)
{
    ParticleSystem::SyncUpdateJobs();
    int groupStart = 0;
    std::size_t sum = 0;
    const auto flush = [&](int end) {
        if (sum > 0)
            DrawParticleBatch(entries + groupStart, end - groupStart, sum, channels);
        groupStart = end;
        sum = 0;
    };
    for (int i = 0; i < count;)
    {
        ParticleSystemRenderer* renderer = AsParticleRenderer(entries[i].renderer);
        ParticleSystem* system = FindSystem(renderer);
        if (system == nullptr)
        {
            ++i;
            continue;
        }
        // Mesh particles never share a chunk: they draw themselves between the groups.
        if (renderer->GetDrawSettings().renderMode == kParticleMeshInstances)
        {
            flush(i);
            renderer->Render(entries[i].subsetIndex, channels);
            groupStart = ++i;
            continue;
        }
        const std::size_t particles = CountHierarchyParticles(*system);
        if (sum + particles <= kMaxParticlesPerChunk)
        {
            sum += particles;
            ++i;
            continue;
        }
        if (sum > 0)
        {
            flush(i);
            continue;
        }
        DrawParticleBatch(entries + i, 1, particles, channels);
        groupStart = ++i;
        sum = 0;
    }
    flush(count);
}
