/*
 * Gives the renderer scene a box for the particles, read from the state of the emitter on the same
 * game object. PutInRendererList only marks the transform dirty and joins the list; the box is
 * worked out in UpdateLocalAABB, which UpdateTransformInfo calls itself for particles in world
 * space.
 */
#include "Particles/Modules/Legacy/LegacyParticleRenderer.h"

#include "Objects/GameObject.h"
#include "Objects/TransformType.h"
#include "Particles/Modules/Legacy/ParticleEmitter.h"

namespace
{
const ParticleEmitter* FindEmitter(const Renderer& renderer)
{
    const GameObject* gameObject = renderer.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleEmitter>() : nullptr;
}
} // namespace

void LegacyParticleRenderer::PutInRendererList()
{
    SetTransformDirty();
    SetInGlobalList(true);
}

bool LegacyParticleRenderer::SimulatesInWorldSpace() const
{
    const ParticleEmitter* emitter = FindEmitter(*this);
    return emitter != nullptr && emitter->GetState().worldSpace;
}

void LegacyParticleRenderer::UpdateLocalAABB()
{
    const ParticleEmitter* emitter = FindEmitter(*this);
    if (emitter == nullptr)
    {
        m_LocalAABB = AABB::kZero;
        return;
    }
    const LegacyParticleState& state = emitter->GetState();
    const Vector3f& low = state.boundsMin;
    const Vector3f& high = state.boundsMax;
    // A box that took in no particle is empty (or not a number): an empty box at the origin of the particles' space.
    if (!(low.x <= high.x && low.y <= high.y && low.z <= high.z))
    {
        m_LocalAABB = AABB::kZero;
        return;
    }
    // The bounds hold particle centres only, so the margin makes room for their size: x from 2 to
    // 6 with a margin of 1 gives centre 4 and extent 3, a box from 1 to 7.
    const float margin = state.grownSizeMargin;
    m_LocalAABB.center = (low + high) * 0.5f;
    m_LocalAABB.extent = (high - low) * 0.5f + Vector3f(margin, margin, margin);
}

void LegacyParticleRenderer::UpdateTransformInfo()
{
    if (!SimulatesInWorldSpace())
    {
        Super::UpdateTransformInfo();
        return;
    }
    // The positions are already in world space, so the game object's matrix must not be applied
    // again, and the local box serves as the world box.
    m_WorldMatrix = Matrix4x4f::kIdentity;
    m_TransformType = kNoScaleTransform;
    m_InverseScale = 1.0f;
    UpdateLocalAABB();
    m_WorldAABB = m_LocalAABB;
}
