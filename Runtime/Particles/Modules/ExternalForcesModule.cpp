/*
 * Turns the wind zones into a table of sources in the run state and adds their effect to the
 * particles' motion. GatherSources must fill the table before AddForces reads it, and
 * ReleaseSources empties it afterwards. The table holds world-space values; AddForces brings them
 * into the space the particles are simulated in.
 */
#include "Particles/Modules/ExternalForcesModule.h"

#include "Core/Math/AABB.h"
#include "Graphics/Shaders/WindZoneList.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Transform.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRunState.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPulsePi = 3.1415927f;
// The pulse is the sum of three waves of these frequencies, each a third strong.
constexpr float kPulseShare = 0.333f;
constexpr float kSlowWave = 0.05f;
constexpr float kMiddleWave = 0.375f;
constexpr float kSmallestDistance = 1e-5f;

float PulsedStrength(const WindZone& zone, float phase)
{
    const float a = phase * zone.windPulseFrequency;
    // The sum stays within -3..3, so the pulse shifts the strength by at most about
    // windPulseMagnitude times windMain. With main 2 and magnitude 0.5, phase 0 gives 2 * (1 + 0.5
    // * 0.999) = 2.999.
    const float waves = std::cos(a) + std::cos(kSlowWave * a) + std::cos(kMiddleWave * a);
    return zone.windMain * (1.0f + zone.windPulseMagnitude * kPulseShare * waves);
}
} // namespace

void ExternalForcesModule::GatherSources(const ParticleMainSettings&, ParticleRunState& state)
{
    WindZoneList& zones = GetWindZoneList();
    // Sources left from an earlier step would otherwise act again.
    state.forceSources.clear_dealloc();
    state.forceSources.reserve(zones.size());
    const TimeManager* time = GetTimeManager();
    const float phase = static_cast<float>(time != nullptr ? time->GetCurrentTime() : 0.0) * kPulsePi;
    for (const WindZone& zone : zones)
    {
        ForceSource source;
        if (zone.transform != nullptr)
        {
            Matrix4x4f localToWorld;
            zone.transform->GetLocalToWorldMatrix(localToWorld);
            source.position = localToWorld.GetPosition();
            source.forward = localToWorld.GetAxis(2);
        }
        source.kind = zone.mode;
        source.radius = zone.radius;
        source.strength = PulsedStrength(zone, phase);
        state.forceSources.push_back(source);
    }
}

void ExternalForcesModule::ReleaseSources(ParticleRunState& state)
{
    state.forceSources.clear_dealloc();
}

void ExternalForcesModule::AddForces(const ParticleMainSettings& settings, const ParticleRunState& state,
                                     ParticleBuffer& particles, std::size_t first, std::size_t end, float dt) const
{
    const Matrix4x4f& toSimulation = settings.moveWithTransform ? state.worldToLocal : Matrix4x4f::kIdentity;
    const AABB bounds = MinMaxAABB{state.boundsMin, state.boundsMax}.ToAABB();
    for (const ForceSource& source : state.forceSources)
    {
        const Vector3f center = toSimulation.MultiplyPoint3(source.position);
        const float strength = source.strength * multiplier;
        if (source.kind == ForceSource::kDirectional)
        {
            // Equal for all particles, so it is computed once, outside the loop.
            const Vector3f push = toSimulation.MultiplyVector3(source.forward) * strength * dt;
            for (std::size_t i = first; i < end; ++i)
                particles.motion[i] = particles.motion[i] + push;
        }
        else if (source.kind == ForceSource::kSpherical &&
                 SqrDistanceToAABB(center, bounds) < source.radius * source.radius)
        {
            for (std::size_t i = first; i < end; ++i)
            {
                const Vector3f toCenter = center - particles.place[i];
                const float distance = Magnitude(toCenter);
                // A particle at the centre has no direction to it; zero avoids dividing by a
                // vanishing distance.
                const Vector3f direction = distance > kSmallestDistance ? toCenter / distance : Vector3f::kZero;
                // Radius 0 never gets here, because the box test is strict. The clamp gives
                // particles beyond the rim no pull, where 1 - f * f would turn negative and push
                // them away. With radius 10, distance 5 gives f = 0.5 and 0.75 of the strength.
                const float f = std::clamp(distance / source.radius, 0.0f, 1.0f);
                particles.motion[i] = particles.motion[i] + direction * strength * (1.0f - f * f) * dt;
            }
        }
    }
}
