#include "Particles/ParticleSystemRenderer.h"

#include "Core/Containers/dynamic_array.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VBO.h"
#include "Graphics/Device/VertexChannelLayout.h"
#include "Graphics/Meshes/Mesh.h"
#include "Objects/GameObject.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"
#include "Particles/ParticleQuads.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>

namespace
{
// The most particles of one dynamic buffer chunk: 21332 vertices.
constexpr std::size_t kMaxParticlesPerChunk = 5333;

constexpr std::uint32_t kQuadChannels = ChannelBit(kChannelPosition) | ChannelBit(kChannelNormal) |
                                        ChannelBit(kChannelColor) | ChannelBit(kChannelUV0) |
                                        ChannelBit(kChannelTangent);

ParticleSystem* FindSystem(const ParticleSystemRenderer& renderer)
{
    const GameObject* gameObject = renderer.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

// The view matrix, put back when the draw is done.
class ViewMatrixScope
{
public:
    explicit ViewMatrixScope(GfxDevice& device) : m_Device(device), m_View(device.GetViewMatrix()) {}
    ~ViewMatrixScope() { m_Device.SetViewMatrix(m_View); }
    ViewMatrixScope(const ViewMatrixScope&) = delete;
    ViewMatrixScope& operator=(const ViewMatrixScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
};
} // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label) : Super(label, RendererType::ParticleSystem) {}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Settings.renderMode, "m_RenderMode");
    transfer.Transfer(m_Settings.maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_Settings.cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_Settings.velocityScale, "m_VelocityScale");
    transfer.Transfer(m_Settings.lengthScale, "m_LengthScale");
    transfer.Transfer(m_Settings.sortingFudge, "m_SortingFudge");
    transfer.Transfer(m_Settings.normalDirection, "m_NormalDirection");
    transfer.Transfer(m_Settings.sortMode, "m_SortMode");
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}

INSTANTIATE_OBJECT_TRANSFER(ParticleSystemRenderer);

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Not-finite values fail both comparisons; they take the nearest sound value too.
    if (!(m_Settings.maxParticleSize >= 0.0f))
        m_Settings.maxParticleSize = 0.0f;
    if (!(m_Settings.normalDirection >= 0.0f))
        m_Settings.normalDirection = 0.0f;
    if (!(m_Settings.normalDirection <= 1.0f))
        m_Settings.normalDirection = 1.0f;
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    m_LocalAABB = m_LocalBounds;
}

void ParticleSystemRenderer::SetLocalBounds(const AABB& bounds)
{
    m_LocalBounds = bounds;
    SetBoundsDirty();
}

void ParticleSystemRenderer::Render(int /*subsetIndex*/, const VertexChannelBindings& channels)
{
    ParticleSystem* system = FindSystem(*this);
    if (system == nullptr || system->GetParticleCount() == 0)
        return;
    ParticleBuffer& particles = system->GetParticles();
    const std::size_t count = particles.GetCount();

    GfxDevice& device = GetGfxDevice();
    const Transform* transform = system->GetGameObject()->GetTransform();
    const Matrix4x4f particleSpace = system->GetMainSettings().moveWithTransform && transform != nullptr
                                         ? transform->GetLocalToWorldMatrixNoScale()
                                         : Matrix4x4f::kIdentity;
    const ParticleDrawContext context = MakeParticleDrawContext(device.GetViewMatrix(), particleSpace, m_Settings,
                                                                GetRenderManager().GetCurrentCamera());

    ParticleRenderScratch scratch;
    if (!scratch.Allocate(count))
        return;
    system->ComputeRenderData(particles, scratch, 0, count);

    const ViewMatrixScope restoreView(device);
    DynamicVBO& vbo = device.GetDynamicVBO();
    for (std::size_t first = 0; first < count;)
    {
        const std::size_t chunk = std::min(count - first, kMaxParticlesPerChunk);
        const auto vertexCount = static_cast<std::uint32_t>(4 * chunk);
        void* memory = nullptr;
        if (!vbo.GetChunk(kQuadChannels, vertexCount, 0, kDrawQuads, &memory, nullptr))
            return;
        const std::span<ParticleQuadVertex> target(static_cast<ParticleQuadVertex*>(memory), 4 * chunk);
        WriteParticleQuads(target, context, m_Settings, particles, scratch.colors, scratch.sizes, first, first + chunk);
        vbo.ReleaseChunk(vertexCount, 0);
        device.SetViewMatrix(Matrix4x4f::kIdentity);
        device.SetWorldMatrixAndType(Matrix4x4f::kIdentity, kNoScaleTransform);
        vbo.DrawChunk(channels);
        device.SetViewMatrix(context.view);
        first += chunk;
    }
}
