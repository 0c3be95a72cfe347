// What the render loops know of anything they draw: its world matrix and bounds, its materials, its layer and the
// draw itself. Component renderers derive from Renderer; the loops' own draw requests are IntermediateRenderers.
// The world matrix and bounds are computed lazily: setting a dirty flag is cheap, the world-bounds query pays.
// Main thread only.
#pragma once

#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Vector4f.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Objects/InstanceID.h"

#include <cstdint>
#include <memory>

class VertexChannelBindings;

enum class RendererType : std::uint8_t
{
    Intermediate = 0,
    Mesh = 1,
    SkinnedMesh = 2,
    LegacyParticle = 3,
    ParticleSystem = 8,
};

class BaseRenderer
{
public:
    static constexpr std::uint8_t kNoLightmap = 255;
    // Indices below this one name a lightmap.
    static constexpr std::uint8_t kFirstSpecialLightmapIndex = 254;

    explicit BaseRenderer(RendererType type) : m_RendererType(type) {}
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;
    virtual ~BaseRenderer();

    // Draws one sub-set with the material pass that is set up on the device.
    virtual void Render(int subsetIndex, const VertexChannelBindings& channels) = 0;
    virtual void UpdateTransformInfo() = 0;
    virtual void BecameVisible() { m_Visible = true; }
    virtual void BecameInvisible() { m_Visible = false; }
    virtual std::uint32_t GetLayer() const = 0;
    // Subtracted from the sort value of the renderer's draws.
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    // The material's instance ID; none past the end.
    virtual InstanceID GetMaterialID(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    // Shared by renderers that can be drawn in one static batch; 0 for none.
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual int GetMeshSortKey() const { return 0; }

    // Runs UpdateTransformInfo when either dirty flag is set, and clears both.
    const AABB& GetWorldAABB();
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    // The bounds that the world matrix carries into the world, as of the last GetWorldAABB.
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    std::uint32_t GetTransformType() const { return m_TransformType; }
    float GetInverseScale() const { return m_InverseScale; }

    RendererType GetRendererType() const { return m_RendererType; }
    bool IsVisible() const { return m_Visible != 0; }
    bool GetCastShadows() const { return m_CastShadows != 0; }
    bool GetReceiveShadows() const { return m_ReceiveShadows != 0; }
    void SetCastShadows(bool on) { m_CastShadows = on; }
    void SetReceiveShadows(bool on) { m_ReceiveShadows = on; }

    int GetLightmapIndex() const { return m_LightmapIndex; }
    bool IsLightmapped() const { return m_LightmapIndex < kFirstSpecialLightmapIndex; }
    // -1 and 0 to 255; -1 means none. Larger values mean none too, and are logged.
    void SetLightmapIndexInt(int index);
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& value) { m_LightmapTilingOffset = value; }

    // Owned by the renderer; null for none.
    const Fenwright::PropertySheet* GetCustomProperties() const { return m_CustomProperties.get(); }

protected:
    Vector4f m_LightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    RendererType m_RendererType;
    std::uint8_t m_LightmapIndex = kNoLightmap;
    std::uint8_t m_CastShadows = 1;
    std::uint8_t m_ReceiveShadows = 1;
    std::uint8_t m_Visible = 0;
    std::uint8_t m_TransformDirty = 1;
    std::uint8_t m_BoundsDirty = 1;
    Matrix4x4f m_WorldMatrix = Matrix4x4f::kIdentity;
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    float m_InverseScale = 1.0f;
    std::uint32_t m_TransformType = 0;
    std::unique_ptr<Fenwright::PropertySheet> m_CustomProperties;
};
