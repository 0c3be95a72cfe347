// The emitter of the older particle path: a component that keeps its own particles (at most kMaxParticles), emits them
// at a rate between two bounds, and hands them each frame to the animator and the world collider on its game object;
// its game object's renderer then joins the renderer list.
// Every emitter is on one process-wide list that the frame loop steps. No class of this path is registered with the
// engine, so none is ever made from data; the path runs when code makes one. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Core/Containers/dynamic_array.h"
#include "Core/Math/Matrix4x4f.h"
#include "Objects/Component.h"
#include "Particles/Modules/Legacy/LegacyParticle.h"

class ParticleEmitter : public Component
{
    DECLARE_OBJECT_CLASS(ParticleEmitter, Component)

public:
    static constexpr std::size_t kMaxParticles = 16250;

    explicit ParticleEmitter(MemoryLabel label);
    ~ParticleEmitter() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void OnLoaded(LoadMode mode) override;

    // Steps every listed emitter by the frame's time; nothing for a frame shorter than 1e-4 s.
    static void UpdateAll();
    static List<ParticleEmitter>& GetEmitters();
    // One emitter's step: emission, then the animator, the collider and the renderer of its game object.
    void Update(float dt);

    dynamic_array<LegacyParticle>& GetParticles() { return m_Particles; }
    const LegacyParticleState& GetState() const { return m_State; }

    bool enabled = true;
    bool emit = true;
    // Emits all its particles at once, when it has none.
    bool oneShot = false;
    bool useWorldSpace = true;
    float maxSize = 1.0f;
    float maxEnergy = 1.0f;
    // Particles per second.
    float minEmission = 0.0f;
    float maxEmission = 0.0f;
    // The start velocity: in the emitter's space, in the world's, and the share of the emitter's own motion.
    Vector3f localVelocity;
    Vector3f worldVelocity;
    float emitterVelocityScale = 0.0f;

protected:
    // Fills `count` new particles from `first`: `rotation` turns the emitter's space into the particles' and
    // `baseVelocity` is the start velocity. A plain emitter starts them at its position with its largest size and
    // energy.
    virtual void InitializeParticles(std::size_t first, std::size_t count, const Matrix4x4f& rotation,
                                     const Vector3f& baseVelocity);

    Vector3f m_Position;
    Vector3f m_PreviousPosition;

private:
    void Emit(float dt);

    ListNode<ParticleEmitter> m_Node{this};
    dynamic_array<LegacyParticle> m_Particles{MemoryLabel::Particles};
    float m_EmissionCarry = 0.0f;
    bool m_HasEmittedBefore = false;
    LegacyParticleState m_State;
};
