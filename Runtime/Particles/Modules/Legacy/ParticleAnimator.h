// The animator of the older particle path: colour over life through five colours, damping, steady and random force,
// rotation about an axis, growth, and the self-destruction of its game object once the emitter is done. Main thread.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Math/ColorRGBA.h"
#include "Objects/Component.h"
#include "Particles/Modules/Legacy/LegacyParticle.h"

#include <array>

class ParticleAnimator final : public Component
{
    DECLARE_OBJECT_CLASS(ParticleAnimator, Component)

public:
    enum Autodestruct
    {
        kAutodestructOff = 0,
        kAutodestructArmed = 1,
        kAutodestructArmedWithParticles = 2,
    };

    explicit ParticleAnimator(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Ages, moves and colours the particles, removing those out of energy, and updates the state's bounds.
    void Animate(dynamic_array<LegacyParticle>& particles, LegacyParticleState& state, float dt);
    bool ShouldAutodestruct(const LegacyParticleState& state) const;

    std::array<ColorRGBA, 5> colors{};
    bool doesAnimateColor = true;
    Vector3f worldRotationAxis;
    Vector3f localRotationAxis;
    Vector3f force;
    Vector3f randomForce;
    // The share of the velocity kept over one second.
    float damping = 1.0f;
    // Growth of the size per second.
    float sizeGrow = 0.0f;
    int autodestruct = kAutodestructOff;
    bool stopSimulation = false;

private:
    void AnimateParticle(LegacyParticle& particle, const Vector3f& axis, float dt) const;
};
