/*
 * Builds and destroys a particle system, reads and writes its stored settings, and decides whether
 * those settings allow the analytic replay. Transfer passes the main settings and then the
 * modules, repairs values on the way, and when reading ends by caching the answer of
 * ComputeSupportsProcedural in the run state. The constructor and destructor are defined here
 * because the header only forward-declares most module classes, and their unique_ptr members need
 * the complete types.
 */
#include "Particles/ParticleSystem.h"

#include "Objects/Transfer/Transfers.h"
#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/Modules/ColorBySpeedModule.h"
#include "Particles/Modules/ColorModule.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/Modules/ForceModule.h"
#include "Particles/Modules/RotationBySpeedModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/SizeBySpeedModule.h"
#include "Particles/Modules/SizeModule.h"
#include "Particles/Modules/SubModule.h"
#include "Particles/Modules/UVModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleActiveList.h"

#include <atomic>
#include <cmath>

namespace
{
// A stored value that is not finite takes the default; a finite one is raised to `minimum`.
float ClampStored(float value, float fallback, float minimum)
{
    // This test must come first: NaN compares false with everything, so the minimum check alone
    // would let it through, as it would positive infinity.
    if (!std::isfinite(value))
        return fallback;
    return value < minimum ? minimum : value;
}

// Atomic, so concurrent callers draw different seeds until the counter wraps.
std::atomic<std::uint32_t> s_AutomaticSeed{4919};
} // namespace

void ParticleMainSettings::Clamp()
{
    // A default-constructed object supplies the fallbacks, so they follow the struct's own initial
    // values. A NaN start delay takes the default one, while a delay of -1 becomes 0.
    const ParticleMainSettings defaults;
    lengthInSec = ClampStored(lengthInSec, defaults.lengthInSec, kMinLengthInSec);
    startDelay = ClampStored(startDelay, defaults.startDelay, 0.0f);
    speed = ClampStored(speed, defaults.speed, 0.0f);
}

// Every module is allocated here, enabled or not, which is why the accessors dereference their
// pointers without a null check.
ParticleSystem::ParticleSystem(MemoryLabel label)
    : Super(label), m_Settings(std::make_unique<ParticleMainSettings>()), m_State(std::make_unique<ParticleRunState>()),
      m_SizeModule(std::make_unique<SizeModule>()), m_RotationModule(std::make_unique<RotationModule>()),
      m_ColorModule(std::make_unique<ColorModule>()), m_UVModule(std::make_unique<UVModule>()),
      m_VelocityModule(std::make_unique<VelocityModule>()), m_ForceModule(std::make_unique<ForceModule>()),
      m_ExternalForcesModule(std::make_unique<ExternalForcesModule>()),
      m_ClampVelocityModule(std::make_unique<ClampVelocityModule>()),
      m_SizeBySpeedModule(std::make_unique<SizeBySpeedModule>()),
      m_RotationBySpeedModule(std::make_unique<RotationBySpeedModule>()),
      m_ColorBySpeedModule(std::make_unique<ColorBySpeedModule>()),
      m_CollisionModule(std::make_unique<CollisionModule>()), m_SubModule(std::make_unique<SubModule>())
{
}

ParticleSystem::~ParticleSystem()
{
    // Only a listed system needs this. The jobs end first, since one may still be stepping this
    // system, and the list must not keep a pointer to a destroyed object.
    if (m_ActiveIndex >= 0)
    {
        SyncUpdateJobs();
        ParticleActiveList::Remove(*this);
    }
}

std::uint32_t ParticleSystem::NextAutomaticSeed()
{
    return ++s_AutomaticSeed;
}

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    ParticleMainSettings& settings = *m_Settings;
    // The names and the order of these calls form the stored layout, so changing either affects
    // data that already exists.
    transfer.Transfer(settings.lengthInSec, "lengthInSec");
    transfer.Transfer(settings.startDelay, "startDelay");
    transfer.Transfer(settings.speed, "speed");
    transfer.Transfer(settings.randomSeed, "randomSeed");
    transfer.Transfer(settings.looping, "looping");
    transfer.Transfer(settings.prewarm, "prewarm");
    transfer.Transfer(settings.playOnAwake, "playOnAwake");
    transfer.Transfer(settings.moveWithTransform, "moveWithTransform");
    transfer.Align();
    // Runs when writing too, so out-of-range values are corrected in memory as well as in what is
    // read.
    settings.Clamp();

    // Each module is stored under its class name; those with a post-transfer check run it at once, in every pass.
    const auto module = [&transfer](auto& value, bool validate) {
        // `value` is a reference, so decltype yields a reference type; it has to be stripped
        // before the static GetTypeString can be named.
        transfer.Transfer(value, std::remove_reference_t<decltype(value)>::GetTypeString());
        if (validate)
            value.Validate();
    };
    module(m_InitialModule, true);
    module(m_ShapeModule, true);
    module(m_EmissionModule, true);
    transfer.Transfer(*m_SizeModule, SizeModule::GetTypeString());
    transfer.Transfer(*m_RotationModule, RotationModule::GetTypeString());
    transfer.Transfer(*m_ColorModule, ColorModule::GetTypeString());
    module(*m_UVModule, true);
    transfer.Transfer(*m_VelocityModule, VelocityModule::GetTypeString());
    transfer.Transfer(*m_ForceModule, ForceModule::GetTypeString());
    transfer.Transfer(*m_ExternalForcesModule, ExternalForcesModule::GetTypeString());
    module(*m_ClampVelocityModule, true);
    module(*m_SizeBySpeedModule, true);
    module(*m_RotationBySpeedModule, true);
    module(*m_ColorBySpeedModule, true);
    module(*m_CollisionModule, true);
    transfer.Transfer(*m_SubModule, SubModule::GetTypeString());
    // The initial module cannot be switched off.
    m_InitialModule.enabled = true;

    if constexpr (TransferFunction::IsReading())
    {
        // Has to follow all the transfers above, because the answer depends on the main settings
        // and on most modules' enabled flags and curves.
        m_State->supportsProcedural = ComputeSupportsProcedural();
        // Stays blocked until OnLoaded reaches an active object or Play restarts a halted system.
        m_State->procedureBlocked = true;
    }
}

INSTANTIATE_OBJECT_TRANSFER(ParticleSystem);

// The replay works out particles from recorded emissions instead of stepping them, so anything
// that depends on the path taken rules it out. Size, colour and sheet modules are not tested, as
// ComputeRenderData derives their values for drawing.
bool ParticleSystem::ComputeSupportsProcedural() const
{
    // Particles that stay behind in the world depend on where the transform was at each emission.
    if (!m_Settings->moveWithTransform)
        return false;
    const std::int16_t lifetimeState = m_InitialModule.startLifetime.minMaxState;
    if (lifetimeState != kMinMaxConstant && lifetimeState != kMinMaxCurve)
        return false;
    // Emission over distance depends on how the transform moved, not on time alone.
    if (m_EmissionModule.type == EmissionModule::kOverDistance)
        return false;
    if (m_ExternalForcesModule->enabled || m_ClampVelocityModule->enabled || m_RotationBySpeedModule->enabled ||
        m_CollisionModule->enabled || m_SubModule->enabled)
        return false;
    if (m_RotationModule->enabled && !m_RotationModule->CanUseSegmentedForm())
        return false;
    if (m_VelocityModule->enabled && !m_VelocityModule->CanUseSegmentedForm())
        return false;
    // A force drawn anew each frame has no fixed curve to evaluate, even if its curves would
    // qualify.
    if (m_ForceModule->enabled && (!m_ForceModule->CanUseSegmentedForm() || m_ForceModule->randomizePerFrame))
        return false;
    return true;
}
