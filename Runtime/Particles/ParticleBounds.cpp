#include "Particles/Modules/ForceModule.h"
#include "Particles/Modules/SizeBySpeedModule.h"
#include "Particles/Modules/SizeModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace
{
// Half the diagonal of a unit quad, a little over.
constexpr float kSizeMargin = 0.71f;
constexpr float kSmallestStretchSpeed = 1e-5f;
} // namespace

void ParticleSystem::UpdateBounds()
{
    ParticleRunState& state = *m_State;
    const ParticleBuffer& particles = m_Particles;
    const std::size_t count = particles.GetCount();
    if (count == 0)
    {
        state.boundsMin = Vector3f::kZero;
        state.boundsMax = Vector3f::kZero;
        return;
    }
    Vector3f low;
    Vector3f high;
    if (CanCullWith(m_StepDraw.renderMode))
    {
        // Procedural systems have a box from their settings alone, whatever their particles are.
        const float life = m_InitialModule.startLifetime.GetRange().highest;
        const ParticleRange speed = m_InitialModule.startSpeed.GetRange();
        low = Vector3f::kZero;
        high = Vector3f::kZero;
        for (const float distance : {life * speed.lowest, life * speed.highest})
        {
            low = Min(low, Vector3f(0.0f, 0.0f, distance));
            high = Max(high, Vector3f(0.0f, 0.0f, distance));
        }
        if (m_ShapeModule.enabled)
            m_ShapeModule.ExtendBounds(low, high, state.emitterScale, life * speed.lowest, life * speed.highest);
        const Vector3f fall = m_InitialModule.GetGravity(*m_Settings, state) * (0.5f * life * life);
        high = high + Max(fall, Vector3f::kZero);
        low = low + Min(fall, Vector3f::kZero);
        const auto addModuleBox = [&](const auto& module) {
            Vector3f moduleLow = Vector3f::kZero;
            Vector3f moduleHigh = Vector3f::kZero;
            module.ExtendBounds(moduleLow, moduleHigh, state.localToWorld, life);
            low = low + moduleLow;
            high = high + moduleHigh;
        };
        if (m_VelocityModule->enabled)
            addModuleBox(*m_VelocityModule);
        if (m_ForceModule->enabled)
            addModuleBox(*m_ForceModule);
    }
    else
    {
        low = particles.place[0];
        high = particles.place[0];
        const bool stretched = m_StepDraw.renderMode == kParticleVelocityStretched;
        for (std::size_t i = 0; i < count; ++i)
        {
            low = Min(low, particles.place[i]);
            high = Max(high, particles.place[i]);
            if (!stretched)
                continue;
            const float speedSquared = SqrMagnitude(particles.motion[i] + particles.extraMotion[i]);
            if (!(speedSquared > kSmallestStretchSpeed))
                continue;
            const float length =
                m_StepDraw.velocityScale + m_StepDraw.lengthScale * particles.baseSize[i] / std::sqrt(speedSquared);
            const Vector3f tail = particles.place[i] - particles.motion[i] * length;
            low = Min(low, tail);
            high = Max(high, tail);
        }
    }
    float margin = m_InitialModule.startSize.GetRange().highest * kSizeMargin;
    if (m_SizeModule->enabled)
        margin *= m_SizeModule->curve.GetRange().highest;
    if (m_SizeBySpeedModule->enabled)
        margin *= m_SizeBySpeedModule->curve.GetRange().highest;
    // Not finite or negative: no margin.
    margin = margin > 0.0f ? margin : 0.0f;
    const Vector3f grow(margin, margin, margin);
    state.boundsMin = low - grow;
    state.boundsMax = high + grow;
}

bool ParticleSystem::CanCullWith(std::int32_t renderMode) const
{
    if (renderMode == kParticleVelocityStretched)
        return false;
    return m_State->supportsProcedural && !m_State->procedureBlocked;
}
