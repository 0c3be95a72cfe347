// What a busy frame of particle effects costs: the scripts' update and late update of one effect of 2,000 live nodes
// (camera-facing quads, cones and meshes with modifiers) and the engine's work of taking their shared mesh, as a share
// of a 60 Hz frame. Real time is stepped by a 60th of a second a frame, and every node rewrites its vertices every
// frame. The engine runs on the JIT, on the scripting tests' data folder, without a display.
#include "Benchmarks/Figure.h"
#include "Benchmarks/ScriptedEngine.h"
#include "Platform/RealtimeClock.h"
#include "Player/PlayerLoop.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingMethod.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <optional>

namespace
{
constexpr int kLiveNodes = 2'000;
constexpr int kRuns = 120;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::string_view kNamespace = "Game.Benchmarks";
constexpr std::string_view kBuilder = "EffectsBenchmark";
// What a figure that could not be measured reads: over any goal.
constexpr double kNotMeasured = std::numeric_limits<double>::infinity();

// Real time that moves only when told, a frame at a time.
class SteppedClock final : public RealtimeClock
{
public:
    double GetSeconds() const override { return m_Seconds; }
    void Step() { m_Seconds += kFrameSeconds; }

private:
    double m_Seconds = 0.0;
};

SteppedClock g_Clock;

void SteppedFrame()
{
    g_Clock.Step();
    PlayerLoop();
}

// Calls a static method without arguments; the boxed result, or null after an exception.
MonoObject* CallStatic(MonoClass* klass, std::string_view name)
{
    ScriptingMethod* method = GetScriptingMethod(klass, name);
    if (method == nullptr)
        return nullptr;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method->method, nullptr, nullptr, &exception);
    return exception == nullptr ? result : nullptr;
}

double MeasureBusyFrame(MonoClass* builder)
{
    CallStatic(builder, "Build");
    // The first frame starts every node; the ones after it are the steady state.
    for (int frame = 0; frame < 3; ++frame)
        SteppedFrame();
    MonoObject* live = CallStatic(builder, "LiveNodes");
    const int liveNodes = live != nullptr ? *static_cast<int*>(mono_object_unbox(live)) : 0;
    if (liveNodes != kLiveNodes)
    {
        std::cerr << "The effects benchmark has " << liveNodes << " live nodes, not " << kLiveNodes << "\n";
        return kNotMeasured;
    }
    double frame = std::numeric_limits<double>::max();
    for (int run = 0; run < kRuns; ++run)
        frame = std::min(frame, BestSeconds(1, SteppedFrame));
    return frame / kFrameSeconds;
}

double MeasureEffectsFrame()
{
    std::optional<PathNamePersistentManager> persistentManager;
    double share = kNotMeasured;
    SetRealtimeClock(&g_Clock);
    if (StartScriptedEngine(persistentManager))
    {
        MonoClass* builder = GetMonoManager()->FindClassInAllImages(kNamespace, kBuilder);
        if (builder != nullptr)
            share = MeasureBusyFrame(builder);
        else
            std::cerr << "The effects benchmark's scene is missing from " << GetScriptedDataFolder() << "\n";
    }
    StopScriptedEngine(persistentManager);
    SetRealtimeClock(nullptr);
    return share;
}

const Figure kEffectsFrame("effects", 0.05, MeasureEffectsFrame);
} // namespace
