// What a frame of script updates costs: a frame of 10,000 behaviours that each move their transform in Update, over
// 10,000 plain calls into a script method that makes four empty internal calls. The engine runs on the JIT, on the
// scripting tests' data folder.
#include "Benchmarks/Figure.h"
#include "Benchmarks/ScriptedEngine.h"
#include "Bindings/InternalCallTable.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Player/PlayerLoop.h"
#include "Scripting/MonoManager.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingMethod.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <optional>
#include <vector>

namespace
{
constexpr int kBehaviourCount = 10'000;
constexpr int kRuns = 60;
constexpr std::string_view kNamespace = "VeltoEngine.Benchmarks";

void BenchmarkCalls_Empty() {}

const InternalCallTable kBenchmarkCalls("VeltoEngine.Benchmarks.BenchmarkCalls",
                                        {
                                            INTERNAL_CALL("Empty0", BenchmarkCalls_Empty),
                                            INTERNAL_CALL("Empty1", BenchmarkCalls_Empty),
                                            INTERNAL_CALL("Empty2", BenchmarkCalls_Empty),
                                            INTERNAL_CALL("Empty3", BenchmarkCalls_Empty),
                                        });

void CallFloorMethod(ScriptingMethod& method)
{
    for (int call = 0; call < kBehaviourCount; ++call)
    {
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method.method, nullptr, nullptr, &exception);
    }
}

// The frame over the floor. The two alternate, so that what disturbs the machine meanwhile falls on both alike.
double MeasureFrameOverFloor(MonoClass* mover, MonoClass* calls)
{
    ScriptingMethod* floorMethod = GetScriptingMethod(calls, "FourEmptyCalls");
    MonoScript* script = CreateMonoScriptForClass(mover);
    std::vector<GameObject*> movers;
    for (int index = 0; index < kBehaviourCount; ++index)
    {
        movers.push_back(&CreateGameObjectWithTransform("Mover"));
        AddComponent(*movers.back(), ClassID::MonoBehaviour, script);
    }
    PlayerLoop();
    CallFloorMethod(*floorMethod);

    double frame = std::numeric_limits<double>::max();
    double floor = std::numeric_limits<double>::max();
    for (int run = 0; run < kRuns; ++run)
    {
        frame = std::min(frame, BestSeconds(1, [] { PlayerLoop(); }));
        floor = std::min(floor, BestSeconds(1, [&] { CallFloorMethod(*floorMethod); }));
    }
    for (GameObject* gameObject : movers)
        DestroyObjectImmediate(gameObject);
    return frame / floor;
}

double MeasureScriptUpdate()
{
    std::optional<PathNamePersistentManager> persistentManager;
    // A figure that could not be measured is over any goal.
    double ratio = std::numeric_limits<double>::infinity();
    if (StartScriptedEngine(persistentManager))
    {
        MonoManager& manager = *GetMonoManager();
        MonoClass* calls = manager.FindClassInAllImages(kNamespace, "BenchmarkCalls");
        MonoClass* mover = manager.FindClassInAllImages(kNamespace, "Mover");
        if (calls != nullptr && mover != nullptr)
            ratio = MeasureFrameOverFloor(mover, calls);
        else
            std::cerr << "The benchmark's scripts are missing from " << GetScriptedDataFolder() << "\n";
    }
    StopScriptedEngine(persistentManager);
    return ratio;
}

const Figure kScriptUpdate("script-update", 1.5, MeasureScriptUpdate);
} // namespace
