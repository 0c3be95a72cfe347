// Whether cloning and destroying stay linear: the time for 100,000 game objects over the time for 10,000. They are
// cloned in hierarchies of ten and all exist at once before the first is destroyed.
#include "Benchmarks/Figure.h"
#include "Objects/Cloning/Cloning.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/ObjectModel.h"
#include "Objects/Transform.h"

#include <vector>

namespace
{
constexpr int kHierarchySize = 10;
constexpr int kChildrenPerParent = 3;
constexpr int kSmallCount = 10'000;
constexpr int kLargeCount = 100'000;
constexpr int kRuns = 9;

GameObject& BuildHierarchy()
{
    std::vector<Transform*> nodes{CreateGameObjectWithTransform("Top").GetTransform()};
    for (int index = 1; index < kHierarchySize; ++index)
    {
        nodes.push_back(CreateGameObjectWithTransform("Node").GetTransform());
        nodes.back()->SetParent(nodes[(index - 1) / kChildrenPerParent]);
    }
    return *nodes.front()->GetGameObject();
}

void CloneAndDestroy(GameObject& source, int gameObjectCount)
{
    std::vector<Object*> clones(gameObjectCount / kHierarchySize);
    for (Object*& clone : clones)
        clone = Instantiate(source);
    for (Object* clone : clones)
        DestroyObjectImmediate(clone);
}

// Every sample does the same amount of work, or the shorter ones would more often slip between disturbances.
double MeasureSeconds(GameObject& source, int gameObjectCount)
{
    const int rounds = kLargeCount / gameObjectCount;
    const auto sample = [&] {
        for (int round = 0; round < rounds; ++round)
            CloneAndDestroy(source, gameObjectCount);
    };
    return BestSeconds(kRuns, sample) / rounds;
}

double MeasureCloneGrowth()
{
    InitializeObjectModel();
    GameObject& source = BuildHierarchy();
    const double small = MeasureSeconds(source, kSmallCount);
    const double large = MeasureSeconds(source, kLargeCount);
    DestroyObjectImmediate(&source);
    CleanupObjectModel();
    return large / small;
}

const Figure kCloneGrowth("clone-growth", 12.0, MeasureCloneGrowth);
} // namespace
