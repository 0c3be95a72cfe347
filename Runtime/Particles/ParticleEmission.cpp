/*
 * Emits particles in two ways. In stepped play, EmitAtStep grows the buffer and EmitInitialized
 * starts the new particles and carries each through its part of the step. Procedural play keeps
 * only emit batches, and UpdateProcedural works the whole buffer out again from them. Births,
 * collisions and deaths can feed sub systems: SetupSubEmitters fills the slots, QueueSubEmission
 * turns a particle into a record, and EmitSubBatch plays that record in the sub system, at once or
 * later through FlushSubEmissions. The carry holds the spacing and phase of emission from step to
 * step, so it has to be counted forward before the particles are placed.
 */
#include "Objects/Managers/TimeManager.h"
#include "Particles/Modules/ForceModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/SubModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleActiveList.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Mixed with a particle's seed to draw its start speed. EmitInitialized and UpdateProcedural have
// to use the same salt, or the same seed would give a different speed in stepped and procedural
// play.
constexpr std::uint32_t kStartSpeedSalt = 0x96AA4DE3u;
// Death and collision sub-emitters count the sub system's bursts at time 0 over this short interval.
constexpr float kInstantEmission = 1e-4f;
// The end time passed along with those bursts. It lies far beyond the short interval, so the clamp
// in QueueSubEmission leaves the interval whole.
constexpr float kInstantEmissionLength = 1.0f;
// Below this a velocity counts as having no direction, and a cross product as too short to be
// divided by.
constexpr float kSmallestSpeed = 1e-5f;
constexpr float kSmallestCatchUpStep = 1e-4f;
// The carry's phase is nudged up after a pre-roll so that a particle due exactly then is not lost to rounding.
constexpr float kPreRollNudge = 1e-4f;
// A stretch within this share of a whole number of fixed steps is that many steps.
constexpr float kStepCountSlack = 1e-3f;
// How deep a chain of sub-emitters is followed.
constexpr int kMaxSubEmitterDepth = 16;
// Added to the queue's estimate of particles.
constexpr std::size_t kEstimateMargin = 5;

// The particles that fit under `maxParticles` when `count` more are wanted behind `current`. Never shrinks.
std::size_t GrownCount(std::size_t current, std::uint32_t count, std::int32_t maxParticles)
{
    // A negative limit counts as 0. With 90 particles, 20 wanted and a limit of 100 the result is
    // 100. With 120 particles already there it stays 120, which callers read as no room.
    const auto cap = static_cast<std::size_t>(std::max(maxParticles, 0));
    if (current >= cap)
        return current;
    return current + std::min<std::size_t>(count, cap - current);
}

// The rotation that looks along `direction` with `up` roughly above, as the columns of a matrix; identity when the
// two give no frame.
Matrix4x4f LookFrame(const Vector3f& direction, const Vector3f& up, const Vector3f& position)
{
    Matrix4x4f frame = Matrix4x4f::kIdentity;
    // The direction must have length 1 or be zero, because y is built from it without being
    // normalised. A zero direction, or one parallel to up, makes this product vanish; the rotation
    // then stays identity and just the position is set.
    const Vector3f right = Cross(up, direction);
    const float rightLength = std::sqrt(SqrMagnitude(right));
    if (SqrMagnitude(direction) > 0.0f && rightLength > kSmallestSpeed)
    {
        const Vector3f x = right / rightLength;
        const Vector3f y = Cross(direction, x);
        for (int row = 0; row < 3; ++row)
        {
            frame.Get(row, 0) = x[row];
            frame.Get(row, 1) = y[row];
            frame.Get(row, 2) = direction[row];
        }
    }
    frame.SetPosition(position);
    return frame;
}

// Follows sub-emitters of every kind, depth first. The depth limit also ends the search in a loop
// that does not contain the target; a target further down than the limit is reported as not
// reached.
bool ReachesSystem(const ParticleSystem& from, const ParticleSystem& target, int depth)
{
    if (depth > kMaxSubEmitterDepth || !from.GetSubModule().enabled)
        return false;
    SubEmitterList6 all{};
    const int count = from.GetSubModule().GetAllSubEmitters(all);
    for (int i = 0; i < count; ++i)
    {
        const ParticleSystem* sub = all[static_cast<std::size_t>(i)];
        if (sub == nullptr)
            continue;
        if (sub == &target || ReachesSystem(*sub, target, depth + 1))
            return true;
    }
    return false;
}
} // namespace

// Packs the usable systems at the front of the list and leaves null behind them. The position in
// this packed list is the slot number stored in queued records, so SetupSubEmitters and
// FlushSubEmissions must both take their lists from here.
int ParticleSystem::GetUsableSubEmitters(SubEmitterKind kind, SubEmitterList& out) const
{
    out.fill(nullptr);
    SubEmitterList found{};
    int count = 0;
    switch (kind)
    {
    case kSubEmitterBirth:
        count = m_SubModule->GetBirthSubEmitters(found);
        break;
    case kSubEmitterCollision:
        count = m_SubModule->GetCollisionSubEmitters(found);
        break;
    default:
        count = m_SubModule->GetDeathSubEmitters(found);
        break;
    }
    // A system that drives itself, directly or through a chain, would emit into the buffer being walked and never
    // end: such references are skipped.
    int usable = 0;
    for (int i = 0; i < count; ++i)
    {
        ParticleSystem* sub = found[static_cast<std::size_t>(i)];
        if (sub == nullptr || sub == this || ReachesSystem(*sub, *this, 0))
            continue;
        out[static_cast<std::size_t>(usable++)] = sub;
    }
    return usable;
}

// Builds the slots anew on each call and returns how many there are. With the sub module disabled
// the slots end up empty, so KillParticle then queues nothing.
std::size_t ParticleSystem::SetupSubEmitters()
{
    ParticleRunState& state = *m_State;
    state.birthSlots.clear();
    state.collisionSlots.clear();
    state.deathSlots.clear();
    if (!m_SubModule->enabled)
        return 0;
    for (const SubEmitterKind kind : {kSubEmitterBirth, kSubEmitterCollision, kSubEmitterDeath})
    {
        SubEmitterList subs{};
        const int count = GetUsableSubEmitters(kind, subs);
        std::vector<SubEmitterSlot>& slots = kind == kSubEmitterBirth       ? state.birthSlots
                                             : kind == kSubEmitterCollision ? state.collisionSlots
                                                                            : state.deathSlots;
        for (int i = 0; i < count; ++i)
        {
            ParticleSystem& sub = *subs[static_cast<std::size_t>(i)];
            SubEmitterSlot slot;
            slot.emission = sub.m_EmissionModule;
            slot.system = &sub;
            if (kind == kSubEmitterBirth)
            {
                // Just birth slots get these values: a birth sub-emitter runs along with a living
                // particle, while death emits over one fixed instant. A looping sub system gets
                // the largest float, so its duration sets no practical end.
                slot.startLifetime = sub.m_InitialModule.startLifetime.scalar;
                slot.startDelay = sub.m_Settings->startDelay;
                slot.duration =
                    sub.m_Settings->looping ? std::numeric_limits<float>::max() : sub.m_Settings->lengthInSec;
            }
            slots.push_back(slot);
            sub.m_State->emissionOff = true;
            sub.m_State->procedureBlocked = true;
            sub.m_State->isSubEmitter = true;
        }
    }
    return state.birthSlots.size() + state.collisionSlots.size() + state.deathSlots.size();
}

// Sums the particle count after every step, with no particle taken as dying, so it errs on the
// high side. With 10 particles and 2 steps of 5 new ones, the counts are 15 and 20, their sum is
// 35, and the result is 35 + 20 + 5 = 60.
std::size_t ParticleSystem::CountSubStepEmission(float dt, bool fixed) const
{
    const float scaled = std::isfinite(dt) ? std::max(0.0f, m_Settings->speed) * std::max(0.0f, dt) : 0.0f;
    const float step = GetStepSize(fixed, scaled);
    std::size_t particles = GetParticleCount();
    std::size_t total = 0;
    // Written as a negated comparison so that a NaN step also ends here instead of reaching the
    // division below.
    if (!(step >= 1e-5f) || !m_EmissionModule.enabled)
        return total + particles + kEstimateMargin;
    const float length = m_Settings->lengthInSec;
    // Counting advances a carry, so the estimate uses one of its own and leaves the system's
    // emission phase untouched.
    EmissionCarry scratch;
    const auto steps = static_cast<std::int64_t>(std::min(std::ceil(scaled / step), float(kMaxStepsPerUpdate)));
    float time = m_State->cycleTime;
    const auto saturatingAdd = [](std::size_t a, std::size_t b) {
        return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max() : a + b;
    };
    for (std::int64_t i = 0; i < steps; ++i)
    {
        const float t0 = time;
        time += step;
        // With a length of 5, a step of 0.2 from 4.9 wraps to 0.1 when looping, so the end time
        // can be smaller than t0. Without looping it stops at 5.
        time = m_Settings->looping ? std::fmod(time, length) : std::min(time, length);
        const EmissionCount count =
            m_EmissionModule.CountEmission(scratch, m_State->emitterVelocity, t0, time, step, length);
        particles = saturatingAdd(particles, count.total);
        total = saturatingAdd(total, particles);
    }
    return saturatingAdd(saturatingAdd(total, particles), kEstimateMargin);
}

// Emits what fits under the particle limit, which can be fewer than count; the rest is dropped.
// The carry must already have been advanced for this step, since the spread is placed from its
// fraction and interval.
void ParticleSystem::EmitAtStep(ParticleBuffer& particles, float t1, float step, std::uint32_t spread,
                                std::uint32_t count, float remainingSteps)
{
    if (count == 0)
        return;
    const std::size_t first = particles.GetCount();
    const std::size_t grown = GrownCount(first, count, m_InitialModule.maxNumParticles);
    if (grown == first || !particles.Resize(grown))
        return;
    // Particles that move with the transform are stored in its local space, where the emitter is
    // the identity. Otherwise they are stored in world space and need the full matrix.
    const Matrix4x4f& emitter = m_Settings->moveWithTransform ? Matrix4x4f::kIdentity : m_State->localToWorld;
    EmitInitialized(m_State->emitCarry, m_State->emitterVelocity, emitter, particles, first, step, t1, spread,
                    remainingSteps);
}

// The order matters: the start values come first, the shape may then change place and motion, and
// only after that is motion scaled by the start speed. Last, each particle is simulated from its
// own birth to the end of the step. The system's length must be above zero, as it is a divisor.
void ParticleSystem::EmitInitialized(const EmissionCarry& carry, const Vector3f& emitterVelocity,
                                     const Matrix4x4f& emitter, ParticleBuffer& particles, std::size_t first,
                                     float step, float t1, std::uint32_t spread, float remainingSteps)
{
    const ParticleMainSettings& settings = *m_Settings;
    m_InitialModule.InitializeParticles(settings, particles, emitter, first, t1);
    if (m_ShapeModule.enabled)
        m_ShapeModule.PlaceParticles(settings, *m_State, particles, emitter, first);
    const float t = t1 / settings.lengthInSec;
    const Vector3f inherited = emitterVelocity * m_InitialModule.inheritVelocity;
    for (std::size_t i = first; i < particles.GetCount(); ++i)
    {
        const float r = ParticleRandom::ParticleValue(particles.seed[i], kStartSpeedSalt);
        particles.motion[i] = particles.motion[i] * m_InitialModule.startSpeed.Evaluate(t, r) + inherited;
    }
    for (std::size_t i = first; i < particles.GetCount();)
    {
        const std::size_t k = i - first;
        // f is the share of the step that has passed since birth. With fraction 0.5 and interval
        // 0.25 the first three get 0.125, 0.375 and 0.625. Particles beyond the spread get 0 and
        // are born at the end of the step.
        const float f =
            k < spread ? std::clamp((static_cast<float>(k) + carry.fraction) * carry.interval, 0.0f, 1.0f) : 0.0f;
        // The age in seconds. The shift below also counts the whole steps still to come in this
        // update: with f 0.25, 2 steps remaining, a step of 0.02 and an emitter speed of 10, the
        // particle goes back 2.25 * 0.02 * 10 = 0.45 units.
        const float d = f * step;
        UpdateModules(particles, i, i + 1, d);
        // Back to where the emitter was at the particle's birth.
        particles.place[i] = particles.place[i] - emitterVelocity * ((f + remainingSteps) * step);
        particles.remainingLife[i] -= d;
        if (particles.remainingLife[i] < 0.0f)
        {
            // The removal shrinks the buffer, so i is not advanced: the same index is tested again
            // against the new count.
            KillParticle(particles, i);
            continue;
        }
        particles.place[i] = particles.place[i] + (particles.motion[i] + particles.extraMotion[i]) * d;
        if (particles.HasSpin())
            particles.angle[i] += d * particles.spin[i];
        if (m_SubModule->enabled)
            m_SubModule->EmitFromLivingParticles(*this, settings, *m_State, particles, i, i + 1, d);
        ++i;
    }
}

// The sub-emissions have to come before the removal, because they read the particle's place and
// motion by its index. Each death slot starts with a fresh carry, so one death leaves no emission
// phase to the next.
void ParticleSystem::KillParticle(ParticleBuffer& particles, std::size_t index)
{
    const std::vector<SubEmitterSlot>& deaths = m_State->deathSlots;
    for (std::size_t slot = 0; slot < deaths.size(); ++slot)
    {
        EmissionCarry carry;
        QueueSubEmission(carry, deaths[slot], particles, index, kSubEmitterDeath, static_cast<int>(slot), 0.0f,
                         kInstantEmission, kInstantEmissionLength);
    }
    particles.RemoveParticle(index);
}

void ParticleSystem::QueueSubEmission(EmissionCarry& carry, const SubEmitterSlot& slot, const ParticleBuffer& particles,
                                      std::size_t particle, SubEmitterKind kind, int slotIndex, float t0, float dt,
                                      float maxTime)
{
    ParticleRunState& state = *m_State;
    Vector3f position = particles.place[particle];
    Vector3f velocity = particles.motion[particle] + particles.extraMotion[particle];
    // Records are in world space, since the sub system may store its particles in a different
    // space. EmitSubBatch converts them back where needed.
    if (m_Settings->moveWithTransform)
    {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    const float t1 = std::min(t0 + dt, maxTime);
    // Must run before the record is filled: it updates the carry whose interval and fraction are
    // stored below. The end time is clamped to maxTime, but dt is passed on whole.
    const EmissionCount count = slot.emission.CountEmission(carry, velocity, t0, t1, dt, maxTime);
    if (count.total == 0)
        return;
    PendingSubEmission record;
    record.interval = carry.interval;
    record.phase = carry.fraction;
    record.position = position;
    record.velocity = velocity;
    record.kind = kind;
    record.slot = slotIndex;
    record.count = count.total;
    record.spread = count.fromRate;
    record.step = dt;
    record.start = t1;
    // Without deferring, the sub system emits right now into its side buffer. With it, the record
    // waits for FlushSubEmissions, which emits into the main buffer.
    if (!state.deferSubEmissions)
    {
        if (slot.system != nullptr)
            slot.system->EmitSubBatch(record, true);
        return;
    }
    // A full queue drops the rest of the step's sub-emissions.
    if (state.pendingSubEmissions.size() < state.pendingCapacity)
        state.pendingSubEmissions.push_back(record);
}

// Emits one record with the parent particle as the emitter: its position and direction of flight
// give the frame, its velocity the one to inherit. Fewer particles than recorded come out when the
// limit is near, and none when the buffer is full or cannot grow.
void ParticleSystem::EmitSubBatch(const PendingSubEmission& record, bool intoSide)
{
    if (record.count < 1)
        return;
    ParticleRunState& state = *m_State;
    const float speed = std::sqrt(SqrMagnitude(record.velocity));
    const Vector3f direction = speed > kSmallestSpeed ? record.velocity / speed : Vector3f::kZero;
    const float facing = std::abs(direction.z);
    // Keeps up away from the direction: flight along z gives the y axis, flight across z gives the
    // z axis, and anything between gives a blend. A resting particle has a zero direction and so
    // an unrotated frame.
    const Vector3f up = Vector3f::kZAxis * (1.0f - facing) + Vector3f::kYAxis * facing;
    Matrix4x4f frame = LookFrame(direction, up, record.position);
    Vector3f velocity = record.velocity;
    if (m_Settings->moveWithTransform)
    {
        frame = state.worldToLocal * frame;
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    const float fixedStep = GetFixedStep();
    const float start = m_Settings->looping ? std::fmod(record.start, m_Settings->lengthInSec) : record.start;

    ParticleBuffer& target = intoSide ? m_SideParticles : m_Particles;
    const std::size_t first = target.GetCount();
    const std::size_t grown = GrownCount(first, record.count, m_InitialModule.maxNumParticles);
    if (grown == first || !target.Resize(grown))
        return;
    EmissionCarry carry{record.interval, record.phase};
    EmitInitialized(carry, velocity, frame, target, first, record.step, start, record.spread, 0.0f);
    // An empty target means that the system may not be running yet, so it is marked as running and
    // listed for updates.
    if (first == 0)
    {
        state.isRunning = true;
        state.emissionOff = true;
        ParticleActiveList::Add(*this);
    }
    // Brings just the new particles up to date in whole steps. An age of 0.05 with a step of 0.02
    // gives two updates and leaves 0.01 over. The test keeps a zero or tiny step out of the loop,
    // and the step limit bounds it.
    if (fixedStep > kSmallestCatchUpStep)
    {
        float age = record.age;
        for (int steps = 0; age >= fixedStep && steps < kMaxStepsPerUpdate; ++steps)
        {
            age -= fixedStep;
            UpdateParticles(target, first, fixedStep);
        }
    }
}

void ParticleSystem::FlushSubEmissions()
{
    std::array<SubEmitterList, kSubEmitterKindCount> systems{};
    std::array<int, kSubEmitterKindCount> counts{};
    for (const SubEmitterKind kind : {kSubEmitterBirth, kSubEmitterCollision, kSubEmitterDeath})
        counts[kind] = GetUsableSubEmitters(kind, systems[kind]);
    // Emitting may list systems and so grow the list, but never this queue: walk a copy all the same.
    const dynamic_array<PendingSubEmission> queue = m_State->pendingSubEmissions;
    m_State->pendingSubEmissions.clear();
    for (const PendingSubEmission& record : queue)
    {
        // The kind is checked first because it indexes the counts. The slot is checked against the
        // present lists, which may have become shorter since the record was queued.
        if (record.kind < 0 || record.kind >= kSubEmitterKindCount || record.slot < 0 ||
            record.slot >= counts[record.kind])
            continue;
        ParticleSystem* sub = systems[record.kind][static_cast<std::size_t>(record.slot)];
        if (sub != nullptr)
            sub->EmitSubBatch(record, false);
    }
}

// Stores a batch in place of particles. Earlier batches count in full until UpdateProcedural drops
// them: with a limit of 100 and 90 recorded, 20 more are cut to 10, and the spread is cut to
// match.
void ParticleSystem::RecordEmitBatch(float t1, float step, std::uint32_t spread, std::uint32_t count)
{
    ParticleRunState& state = *m_State;
    std::uint64_t total = 0;
    for (const ProceduralEmitBatch& batch : state.emitBatches)
        total += batch.count;
    const auto cap = static_cast<std::uint64_t>(std::max(m_InitialModule.maxNumParticles, 0));
    if (total >= cap)
        return;
    const auto taken = static_cast<std::uint32_t>(std::min<std::uint64_t>(cap - total, count));
    if (taken == 0)
        return;
    ProceduralEmitBatch batch;
    batch.time = t1;
    batch.phase = state.emitCarry.fraction;
    // The carry's interval is a share of a step; this turns it into seconds. A step of 0.02 and an
    // interval of 0.25 give 0.005.
    batch.spacing = step * state.emitCarry.interval;
    batch.count = taken;
    batch.spread = std::min(spread, taken);
    state.emitBatches.push_back(batch);
}

// Computes each particle's state directly from its age, so nothing carries over from the last call
// except the batches. The integrated modules run last, once over the full buffer.
void ParticleSystem::UpdateProcedural()
{
    const ParticleMainSettings& settings = *m_Settings;
    ParticleRunState& state = *m_State;
    m_Particles.Resize(0);
    const Matrix4x4f& emitter = settings.moveWithTransform ? Matrix4x4f::kIdentity : state.localToWorld;
    const Vector3f gravity = m_InitialModule.GetGravity(settings, state);
    for (std::size_t b = 0; b < state.emitBatches.size();)
    {
        const ProceduralEmitBatch batch = state.emitBatches[b];
        const std::size_t first = m_Particles.GetCount();
        m_InitialModule.EmitBatch(settings, state, m_Particles, batch);
        // A batch that yields no particles is dropped by moving the last one into its place. b
        // stays, so the moved batch is handled next; the order of the batches is not kept.
        if (m_Particles.GetCount() == first)
        {
            state.emitBatches[b] = state.emitBatches.back();
            state.emitBatches.pop_back();
            continue;
        }
        if (m_ShapeModule.enabled)
            m_ShapeModule.PlaceParticles(settings, state, m_Particles, emitter, first);
        const float t = batch.time / settings.lengthInSec;
        // Motion under constant gravity in closed form. With a speed of 10 upwards, gravity of -10
        // and an age of 1, the particle is 10 - 5 = 5 units up and its speed is 0. Place must be
        // computed before motion, as it needs the starting speed.
        for (std::size_t i = first; i < m_Particles.GetCount(); ++i)
        {
            const float r = ParticleRandom::ParticleValue(m_Particles.seed[i], kStartSpeedSalt);
            m_Particles.motion[i] = m_Particles.motion[i] * m_InitialModule.startSpeed.Evaluate(t, r);
            // The particle's age: the batch's age and its place in the batch's spread.
            const float a = m_Particles.totalLife[i] - m_Particles.remainingLife[i];
            m_Particles.place[i] = m_Particles.place[i] + m_Particles.motion[i] * a + gravity * (0.5f * a * a);
            m_Particles.motion[i] = m_Particles.motion[i] + gravity * a;
        }
        ++b;
    }
    if (m_RotationModule->enabled)
        m_RotationModule->AddIntegratedRotation(m_Particles);
    if (m_VelocityModule->enabled)
        m_VelocityModule->AddIntegratedVelocity(settings, state, m_Particles);
    if (m_ForceModule->enabled)
        m_ForceModule->AddIntegratedForces(settings, state, m_Particles);
}

// The longest sum of lifetimes down a chain of sub-emitters: a sub of 2 with its own sub of 3
// gives 5, which beats a lone sub of 4. The chain holds just the path walked so far, so loops are
// cut while a system used on two branches counts on both.
float ParticleSystem::LongestSubLifetime(std::vector<const ParticleSystem*>& chain) const
{
    if (!m_SubModule->enabled || static_cast<int>(chain.size()) > kMaxSubEmitterDepth)
        return 0.0f;
    chain.push_back(this);
    SubEmitterList6 all{};
    const int count = m_SubModule->GetAllSubEmitters(all);
    float longest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const ParticleSystem* sub = all[static_cast<std::size_t>(i)];
        if (sub == nullptr || std::find(chain.begin(), chain.end(), sub) != chain.end())
            continue;
        const float life = sub->m_InitialModule.startLifetime.GetRange().highest + sub->LongestSubLifetime(chain);
        longest = std::max(longest, life);
    }
    chain.pop_back();
    return longest;
}

// Finds how far back a replay has to start and sets the cycle time and carry for that moment.
// Returns false, with window and state untouched, once a non-looping system has outlived its last
// particle: length 5 and lifetime 2 end it after 7. The length and the fixed step must be above
// zero, as both are divisors.
bool ParticleSystem::ComputeProceduralStart(float time, float& window)
{
    const ParticleMainSettings& settings = *m_Settings;
    ParticleRunState& state = *m_State;
    const float length = settings.lengthInSec;
    const float fixedStep = GetFixedStep();
    const float lifeMax = m_InitialModule.startLifetime.GetRange().highest;
    if (!settings.looping && time > length + lifeMax)
        return false;
    float span = lifeMax;
    if (m_SubModule->enabled)
    {
        std::vector<const ParticleSystem*> chain;
        span = std::max(span, LongestSubLifetime(chain));
    }
    // The part step of time is added so that the window begins one span before the last whole
    // step. With a step of 0.02, time 1.05 and a span of 1, the window is 1.01 and the start 0.04.
    window = span + std::fmod(time, fixedStep);
    // A window longer than one update may step would not end: the oldest part of it is not replayed.
    window = std::min(window, fixedStep * static_cast<float>(kMaxStepsPerUpdate - 1));
    float start = time - window;
    bool negative = false;
    float distance = 0.0f;
    if (!settings.prewarm)
    {
        window = std::min(window, time);
        start = std::max(start, 0.0f);
        distance = start;
    }
    else if (start < 0.0f)
    {
        negative = true;
        distance = -start;
        // Moves a start before zero into a cycle of the loop. With a length of 5, time 1 and a
        // window of 3, the start is -2; one length is added and the cycle time becomes 3.
        start += std::ceil(distance / length) * length;
    }
    else
    {
        distance = start;
    }
    state.cycleTime = std::fmod(start, length);

    // The carry is rolled through the stretch before the window so that the replay emits where play would have.
    // The steps are counted, not summed up to the end: added up, the steps' rounding can slip one more in.
    EmissionCarry carry;
    const float rolled = std::min(distance, fixedStep * static_cast<float>(kMaxStepsPerUpdate));
    const float first = start + distance - rolled;
    // The slack is taken off before rounding up: 50.0003 steps count as 50, while 50.4 still count
    // as 51.
    const float steps = std::max(std::ceil(rolled / fixedStep - kStepCountSlack), 0.0f);
    for (int i = 0; i < static_cast<int>(steps); ++i)
    {
        const float s = first + static_cast<float>(i) * fixedStep;
        const float t0 = std::fmod(s, length);
        const float t1 = std::fmod(s + fixedStep, length);
        m_EmissionModule.CountEmission(carry, Vector3f::kZero, t0, t1, fixedStep, length);
    }
    state.emitCarry.interval = carry.interval;
    state.emitCarry.fraction = (negative ? 1.0f - carry.fraction : carry.fraction) + kPreRollNudge;
    return true;
}
