// particles: one frame of 10,000 particles under gravity with colour over lifetime, as a particle system steps and
// colours them (the module pass, integration and the render colours), over a plain loop that does the same arithmetic
// on plain arrays.
#include "Benchmarks/Figure.h"
#include "Graphics/GraphicsClasses.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/ObjectModel.h"
#include "Particles/Modules/ColorModule.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/ParticleSystem.h"
#include "Physics/PhysicsManager.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr std::size_t kParticles = 10'000;
// The engine and the plain loop both run this many frames per sample, so the number cancels out of
// the ratio.
constexpr int kFramesPerSample = 20;
constexpr int kRuns = 15;
constexpr float kStep = 0.016f;
const Vector3f kGravity(0.0f, -9.81f, 0.0f);
const ColorRGBA kYoung{255, 255, 255, 255};
// The plain loop's counterpart of the gradient's end keys in MeasureParticles: 0.25 of 255 is
// about 64, and the alpha falls to 0. Change both together, or the two sides no longer do the same
// arithmetic.
const ColorRGBA kOld{255, 64, 0, 0};

void FillParticles(ParticleBuffer& particles)
{
    particles.Resize(kParticles);
    for (std::size_t i = 0; i < kParticles; ++i)
    {
        const auto f = static_cast<float>(i);
        particles.place[i] = Vector3f(f * 0.001f, 0.0f, 0.0f);
        particles.motion[i] = Vector3f(0.0f, 1.0f, f * 0.0001f);
        particles.extraMotion[i] = Vector3f::kZero;
        particles.angle[i] = 0.0f;
        particles.baseSize[i] = 1.0f;
        particles.baseColor[i] = kYoung;
        particles.seed[i] = static_cast<std::uint32_t>(i);
        // Long lives, so that the count stays.
        particles.totalLife[i] = 1000.0f;
        // Remaining lives run from 1000 down to 900.01 seconds, so ages start between 0 and about
        // 0.1 and the particles get different colours.
        particles.remainingLife[i] = 1000.0f - f * 0.01f;
    }
}

// The plain form: gravity into the velocity, the life and the place advanced, then the colour of the age between two
// keys multiplied into the start colour.
struct PlainParticles
{
    std::vector<Vector3f> place;
    std::vector<Vector3f> motion;
    // Stays zero, yet it is cleared and added in every frame, so that work is part of the plain
    // loop's cost.
    std::vector<Vector3f> extraMotion;
    std::vector<float> remaining;
    std::vector<float> total;
    std::vector<ColorRGBA> base;
    std::vector<ColorRGBA> colors;

    // Copies the starting state, so it must be built after FillParticles and before the engine's
    // timed run moves the particles.
    explicit PlainParticles(const ParticleBuffer& from)
        : place(from.place.begin(), from.place.end()), motion(from.motion.begin(), from.motion.end()),
          extraMotion(kParticles, Vector3f::kZero), remaining(from.remainingLife.begin(), from.remainingLife.end()),
          total(from.totalLife.begin(), from.totalLife.end()), base(from.baseColor.begin(), from.baseColor.end()),
          colors(kParticles)
    {
    }

    void Frame()
    {
        // The speed changes before the place does, so a frame moves a particle by its new speed.
        // Fall is -9.81 * 0.016 = -0.157 a frame: an upward speed of 1 becomes 0.843, and the
        // first step rises 0.0135.
        const Vector3f fall = kGravity * kStep;
        for (std::size_t i = 0; i < kParticles; ++i)
        {
            motion[i] = motion[i] + fall;
            extraMotion[i] = Vector3f::kZero;
        }
        for (std::size_t i = 0; i < kParticles; ++i)
        {
            remaining[i] -= kStep;
            place[i] = place[i] + (motion[i] + extraMotion[i]) * kStep;
        }
        for (std::size_t i = 0; i < kParticles; ++i)
        {
            // Age is the share of life used up, 0 at birth and 1 at the end. With 900 of 1000
            // seconds left it is 0.1, so green blends from 255 towards 64 to 235.9 and alpha
            // towards 0 to 229.5; times drops the fraction, which stores 235 and 229 for a white
            // start colour.
            const float age = (total[i] - remaining[i]) / total[i];
            const auto blend = [age](std::uint8_t from, std::uint8_t to) {
                return static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * age;
            };
            const auto times = [](std::uint8_t a, float b) { return static_cast<std::uint8_t>(a * b / 255.0f); };
            colors[i] = {times(base[i].r, blend(kYoung.r, kOld.r)), times(base[i].g, blend(kYoung.g, kOld.g)),
                         times(base[i].b, blend(kYoung.b, kOld.b)), times(base[i].a, blend(kYoung.a, kOld.a))};
        }
    }
};

double MeasureParticles()
{
    // The classes are registered before the particle system is created from them.
    InitializeObjectModel([] {
        RegisterGraphicsClasses();
        RegisterPhysicsClasses();
        RegisterParticleClasses();
    });
    auto* system = CreateObject<ParticleSystem>();
    InitialModule& initial = system->GetInitialModule();
    initial.gravityModifier = 1.0f;
    initial.maxNumParticles = static_cast<std::int32_t>(kParticles);
    ColorModule& color = system->GetColorModule();
    color.enabled = true;
    color.gradient.minMaxState = kGradientGradient;
    const GradientColorKey colorKeys[] = {{{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f}, {{1.0f, 0.25f, 0.0f, 1.0f}, 1.0f}};
    const GradientAlphaKey alphaKeys[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    color.gradient.maxGradient.SetKeys(colorKeys, alphaKeys);
    // Called once the mode and both sets of keys are in place; a change to the keys belongs above
    // it.
    color.gradient.Prepare();
    system->GetRunState().gravity = kGravity;
    // A reference to the system's own buffer, not a copy: the fill and both engine passes work on
    // the same particles, and it is invalid once the system is destroyed.
    ParticleBuffer& particles = system->GetParticles();
    FillParticles(particles);
    ParticleRenderScratch scratch;
    scratch.Allocate(kParticles);
    PlainParticles plain(particles);

    // The state carries on from sample to sample rather than being filled again. Each frame moves
    // the particles first and then computes the colours from their new ages, in the order
    // PlainParticles::Frame follows.
    const double engine = BestSeconds(kRuns, [&] {
        for (int frame = 0; frame < kFramesPerSample; ++frame)
        {
            system->UpdateParticles(particles, 0, kStep);
            system->ComputeRenderData(particles, scratch, 0, kParticles);
        }
    });
    const double floor = BestSeconds(kRuns, [&] {
        for (int frame = 0; frame < kFramesPerSample; ++frame)
            plain.Frame();
    });
    // The system goes before the object model that it was created in; only the two times are used
    // after this.
    DestroyObjectImmediate(system);
    CleanupObjectModel();
    return engine / floor;
}

// The engine may take up to four times as long as the plain loop.
const Figure kParticleUpdate("particles", 4.0, MeasureParticles);
} // namespace
