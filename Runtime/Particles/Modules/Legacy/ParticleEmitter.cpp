/*
 * Steps the listed emitters: Update refreshes the shared state, emits, then passes the particles
 * to the animator, the collider and the renderer on the same game object. That order matters,
 * since the animator rebuilds the bounds, the collider widens them and the renderer reads them.
 * Emit works out how many particles are due and appends them, and the virtual InitializeParticles
 * gives them their start values. An emitter joins the list in OnLoaded, so UpdateAll does not
 * reach it before then.
 */
#include "Particles/Modules/Legacy/ParticleEmitter.h"

#include "Core/Math/Quaternionf.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Transform.h"
#include "Particles/Modules/Legacy/LegacyParticleRenderer.h"
#include "Particles/Modules/Legacy/ParticleAnimator.h"
#include "Particles/Modules/Legacy/WorldParticleCollider.h"
#include "Particles/SaturatingConvert.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kShortestFrame = 1e-4f;
constexpr float kShortestVelocityStep = 1e-5f;
constexpr float kLargestEnergy = 1e20f;
constexpr float kMaxParticleCount = static_cast<float>(ParticleEmitter::kMaxParticles);
} // namespace

ParticleEmitter::ParticleEmitter(MemoryLabel label) : Super(label) {}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    GetEmitters().push_back(m_Node);
}

List<ParticleEmitter>& ParticleEmitter::GetEmitters()
{
    static List<ParticleEmitter> s_Emitters;
    return s_Emitters;
}

void ParticleEmitter::UpdateAll()
{
    const TimeManager* time = GetTimeManager();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // The negated test also turns away a frame time that is not a number.
    if (!(dt >= kShortestFrame))
        return;
    // An emitter may leave the list, or destroy itself, while it is stepped.
    SafeListIterator<ParticleEmitter> walk(GetEmitters());
    while (ParticleEmitter* emitter = walk.Next())
        emitter->Update(dt);
}

void ParticleEmitter::Update(float dt)
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive() || !enabled)
        return;
    m_State.sizeMargin = maxSize;
    m_State.grownSizeMargin = maxSize;
    // std::clamp would let a value that is not a number through, so it is made 0 first.
    m_State.maxEnergy = std::clamp(std::isnan(maxEnergy) ? 0.0f : maxEnergy, 0.0f, kLargestEnergy);
    m_State.worldSpace = useWorldSpace;
    if (emit)
        m_State.hasEmitted = true;
    m_State.isEmitting = emit;

    auto* animator = gameObject->QueryComponent<ParticleAnimator>();
    // An empty one-shot emitter whose animator is ready to destroy the game object must not emit
    // again; a new burst would refill the array before Animate could find it empty. The test reads
    // hasEmitted and isEmitting, so both are set above.
    if (emit && (animator == nullptr || !oneShot || !m_Particles.empty() || !animator->ShouldAutodestruct(m_State)))
        Emit(dt);
    // The animator may have the game object destroyed later; it stays until then.
    if (animator != nullptr)
        animator->Animate(m_Particles, m_State, dt);
    if (auto* collider = gameObject->QueryComponent<WorldParticleCollider>())
        collider->Collide(m_Particles, m_State, dt);
    if (auto* renderer = gameObject->QueryComponent<LegacyParticleRenderer>())
        renderer->PutInRendererList();
}

void ParticleEmitter::Emit(float dt)
{
    // The most particles that may be alive at once. For a one-shot emitter maxEmission is a count;
    // otherwise it is a rate, and 5 a second living 2.5 seconds need room for 13.
    const std::size_t room =
        oneShot
            ? SaturatingConvert<std::size_t>(std::min(kMaxParticleCount, maxEmission) + 0.5f)
            : SaturatingConvert<std::size_t>(std::ceil(std::min(kMaxParticleCount, maxEmission * m_State.maxEnergy)));
    const float r = GetLegacyRandom(LegacyRandom::kEmitter).NextFloat();
    // With r = 0.25 and bounds of 10 and 30 the rate is 2.5 + 22.5 = 25.
    const float rate = std::min(r * minEmission + (1.0f - r) * maxEmission, static_cast<float>(room));
    std::size_t count = 0;
    if (!oneShot)
    {
        // The fraction is carried over so that low rates still emit: 25 a second over 0.1 s gives
        // 2.5, so 2 now and 0.5 kept, and the next such step reaches 3.
        m_EmissionCarry += rate * dt;
        // A carry that is no longer a number starts over rather than emitting nothing for ever.
        if (!std::isfinite(m_EmissionCarry))
            m_EmissionCarry = 0.0f;
        const float whole = std::floor(m_EmissionCarry);
        m_EmissionCarry -= whole;
        count = SaturatingConvert<std::size_t>(whole);
    }
    else if (m_Particles.empty())
        count = SaturatingConvert<std::size_t>(rate + 0.5f);
    const std::size_t alive = m_Particles.size();
    // The counts are unsigned, so the comparison comes first: room 13 with 15 alive must give 0,
    // not a wrapped-round huge number.
    count = std::min(count, room > alive ? room - alive : 0);

    Transform* transform = GetGameObject()->GetTransform();
    const Vector3f here = useWorldSpace && transform != nullptr ? transform->GetPosition() : Vector3f::kZero;
    // Updated even when nothing is emitted, so that the difference of the two positions covers one
    // step and not all the time since the last emission.
    m_PreviousPosition = useWorldSpace ? m_Position : Vector3f::kZero;
    m_Position = here;
    if (count == 0)
        return;
    // The first emission has no earlier position to measure from; without this, the distance from
    // the initial m_Position could count as motion.
    if (!m_HasEmittedBefore)
    {
        m_PreviousPosition = here;
        m_HasEmittedBefore = true;
    }
    const std::size_t first = m_Particles.size();
    count = std::min(count, kMaxParticles - first);
    m_Particles.resize_initialized(first + count, LegacyParticle{});

    Matrix4x4f rotation = Matrix4x4f::kIdentity;
    Vector3f baseVelocity;
    const Quaternionf turn = transform != nullptr ? transform->GetRotation() : Quaternionf::kIdentity;
    if (useWorldSpace)
    {
        // Only world space needs the turn; otherwise the particles live in the emitter's own space
        // and the matrix stays the identity.
        rotation.SetTR(Vector3f::kZero, turn);
        const float step = dt > kShortestVelocityStep ? dt : 1.0f;
        // The emitter's displacement over the step gives its velocity: 0.2 units in 0.1 s at a
        // scale of 0.5 adds 1 unit per second. A tiny dt is replaced by 1 to keep the quotient
        // small.
        baseVelocity = RotateVector(turn, localVelocity) + worldVelocity +
                       (m_Position - m_PreviousPosition) * (emitterVelocityScale / step);
    }
    else
        baseVelocity = localVelocity + RotateVector(Conjugate(turn), worldVelocity);
    InitializeParticles(first, count, rotation, baseVelocity);
}

// In the emitter's own space m_Position is zero, so the particles start at its origin. All start
// at one point with one velocity, so the rotation has nothing to turn here.
void ParticleEmitter::InitializeParticles(std::size_t first, std::size_t count, const Matrix4x4f&,
                                          const Vector3f& baseVelocity)
{
    for (std::size_t i = first; i < first + count; ++i)
    {
        LegacyParticle& particle = m_Particles[i];
        particle.position = m_Position;
        particle.velocity = baseVelocity;
        particle.size = maxSize;
        particle.energy = m_State.maxEnergy;
        particle.startEnergy = m_State.maxEnergy;
        particle.color = {255, 255, 255, 255};
    }
}
