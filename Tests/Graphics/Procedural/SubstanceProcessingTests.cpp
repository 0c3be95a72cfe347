// The generation queue with its thread and the real device: a material is linked and rendered on the generation
// thread and its texture uploaded on the main one; a changed input renders it again. The list rules are tested with
// the thread stopped, so that the lists hold still.
#include "Tests/Graphics/Procedural/ProceduralTest.h"

#include "Assets/Files/LoadProgress.h"
#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Loading/PreloadLevelOperation.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/PathName.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Threads/Thread.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"
#include "Platform/RealtimeClock.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <optional>

namespace
{
using testing::ElementsAre;

constexpr std::array<int, 4> kRed = {255, 0, 0, 255};
constexpr std::array<int, 4> kBlue = {0, 0, 255, 255};
constexpr std::array<int, 4> kGreen = {0, 255, 0, 255};

class SubstanceProcessingTest : public ProceduralTest
{
protected:
    // With generation stopped: a checker material of one texture (id 21), linked here on the main thread, as a
    // re-link would be.
    std::pair<ProceduralMaterial&, ProceduralTexture&> MakeLinkedChecker()
    {
        Queue().StopGeneration();
        SubstanceArchive& archive = MakeArchive();
        ProceduralTexture& texture = MakeTexture(21);
        ProceduralMaterial& material =
            MakeMaterial(&archive, {&texture}, CheckerInputs(), 0, ProceduralMaterial::kLoadingNothing);
        PackSubstances({&material});
        EXPECT_NE(material.GetLinkedData(), nullptr);
        return {material, texture};
    }
};

std::uintptr_t LastRenderThread(const ProceduralMaterial& material, int* renders)
{
    std::uintptr_t thread = 0;
    EXPECT_EQ(substanceHandleGetRenderStatistics(material.GetRendererHandle(), renders, &thread), 0);
    return thread;
}

struct SteppedClock final : RealtimeClock
{
    double GetSeconds() const override { return seconds; }
    double seconds = 10.0;
};

std::uintptr_t AsNumber(Thread::ID thread)
{
    return reinterpret_cast<std::uintptr_t>(reinterpret_cast<void*>(thread));
}

TEST_F(SubstanceProcessingTest, AChangedInputRegeneratesTheTextureOnTheGenerationThread)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    ProceduralMaterial& material = MakeMaterial(&archive, {&texture});

    // Until the first result the texture shows its placeholder: one opaque blue pixel.
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kUploadPlaceholder);
    EXPECT_EQ(Queue().CountWaiting(), 1u);
    ASSERT_TRUE(PumpUntilGenerated(texture));
    ASSERT_NE(material.GetLinkedData(), nullptr);
    EXPECT_EQ(texture.GetDataWidth(), 8);
    EXPECT_EQ(texture.CountMipmaps(), 4);
    DrawTextureID(texture.GetDeviceTextureID());
    SavePng("ProceduralCheckerFirst");
    // Two tiles a side: red at the bottom left and top right, blue elsewhere.
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 10), kRed));
    EXPECT_TRUE(IsNearColor(ReadPixel(50, 10), kBlue));
    EXPECT_TRUE(IsNearColor(ReadPixel(10, 50), kBlue));
    EXPECT_TRUE(IsNearColor(ReadPixel(50, 50), kRed));
    int renders = 0;
    const std::uintptr_t firstThread = LastRenderThread(material, &renders);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(firstThread, AsNumber(Queue().GetGenerationThreadID()));
    EXPECT_NE(firstThread, AsNumber(Thread::GetCurrentThreadID()));

    material.SetInputValue("first", {0, 1, 0, 1});
    material.SetInputValue("tiles", {4, 0, 0, 0});
    material.RebuildTextures();
    ASSERT_TRUE(PumpUntilGenerated(texture));
    DrawTextureID(texture.GetDeviceTextureID());
    SavePng("ProceduralCheckerChanged");
    // Four tiles a side now, the first colour green.
    EXPECT_TRUE(IsNearColor(ReadPixel(4, 4), kGreen));
    EXPECT_TRUE(IsNearColor(ReadPixel(20, 4), kBlue));
    EXPECT_TRUE(IsNearColor(ReadPixel(36, 4), kGreen));
    EXPECT_TRUE(IsNearColor(ReadPixel(20, 20), kGreen));
    EXPECT_EQ(LastRenderThread(material, &renders), AsNumber(Queue().GetGenerationThreadID()));
    EXPECT_EQ(renders, 2);
    // The value went to the material through the job, after normalising.
    EXPECT_EQ(material.FindInput("tiles")->value.scalar[0], 4.0f);
}

TEST_F(SubstanceProcessingTest, UpdatePostsOnlyWhenThereIsWorkAndUploadsFortyResultsAFrame)
{
    Queue().StopGeneration();
    Queue().Update(false);
    EXPECT_EQ(Queue().GetPostCount(), 0);

    ProceduralTexture& texture = MakeTexture(21);
    std::vector<std::uint8_t> pixels(4, 200);
    for (int i = 0; i < 45; ++i)
    {
        auto* job = new SubstanceJob;
        auto* buffer = static_cast<std::uint8_t*>(MemoryManager::AllocateDefaultAligned(4, MemoryLabel::Substance));
        std::copy(pixels.begin(), pixels.end(), buffer);
        job->outputs[&texture] = {buffer, 4, 1, 1, 0, 0, 1};
        Queue().AppendResult(job);
    }
    Queue().Update(false);
    EXPECT_EQ(Queue().GetPostCount(), 1);
    EXPECT_EQ(Queue().CountResults(), 5u);
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kUploadGenerated);
    Queue().Update(false);
    EXPECT_EQ(Queue().CountResults(), 0u);
    EXPECT_TRUE(Queue().IsIdle());
}

// Stopping drops the thread's untaken wake-ups (see the load stamp test), but a frame's post made while it is stopped
// is work it does once started, without another frame.
TEST_F(SubstanceProcessingTest, APostMadeWhileStoppedWakesTheThreadOnceStarted)
{
    Queue().StopGeneration();
    ProceduralTexture& texture = MakeTexture(21);
    MakeMaterial(&MakeArchive(), {&texture});
    Queue().Update(false);
    ASSERT_EQ(Queue().GetPostCount(), 1);
    Queue().StartGeneration();
    // Bounded well past any stall of the machine; the thread links the material within milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Queue().CountWaiting() != 0 && std::chrono::steady_clock::now() < deadline)
        Thread::Sleep(0.001);
    EXPECT_EQ(Queue().CountWaiting(), 0u);
}

TEST_F(SubstanceProcessingTest, InputValuesOfLinkedMaterialsWaitForARebuildRequestOfTheSameFrame)
{
    auto [material, texture] = MakeLinkedChecker();
    ASSERT_NE(material.GetLinkedData(), nullptr);

    material.SetInputValue("tiles", {3, 0, 0, 0});
    EXPECT_EQ(Queue().CountInputChanges(), 1u);
    // A waiting value is work for the thread, and holds the load stamp open until the frame step drops it.
    EXPECT_FALSE(Queue().IsLoadStampFinished());
    const int posts = Queue().GetPostCount();
    Queue().Update(false);
    EXPECT_EQ(Queue().GetPostCount(), posts + 1);
    EXPECT_EQ(Queue().CountInputChanges(), 0u);
    EXPECT_EQ(Queue().CountRebuilds(), 0u);
    EXPECT_TRUE(Queue().IsLoadStampFinished());

    material.SetInputValue("tiles", {3, 0, 0, 0});
    material.SetInputValue("tiles", {2, 0, 0, 0});
    material.RebuildTextures();
    material.RebuildTextures();
    EXPECT_EQ(Queue().CountInputChanges(), 0u);
    EXPECT_EQ(Queue().CountRebuilds(), 1u);
    Queue().StartGeneration();
    ASSERT_TRUE(PumpUntilGenerated(texture));
    // Of two values for one input before the request, the later one is rendered.
    EXPECT_EQ(material.FindInput("tiles")->value.scalar[0], 2.0f);

    Queue().StopGeneration();
    material.RebuildTextures();
    // Values that come after the request join it, the later one of an input winning.
    material.SetInputValue("tiles", {3, 0, 0, 0});
    material.SetInputValue("tiles", {1, 0, 0, 0});
    EXPECT_EQ(Queue().CountRebuilds(), 1u);

    Queue().StartGeneration();
    ASSERT_TRUE(PumpUntilGenerated(texture));
    EXPECT_EQ(material.FindInput("tiles")->value.scalar[0], 1.0f);
    // One tile: the whole texture is the first colour.
    DrawTextureID(texture.GetDeviceTextureID());
    EXPECT_TRUE(IsNearColor(ReadPixel(50, 10), kRed));
}

TEST_F(SubstanceProcessingTest, AStoppingStepDropsTheRebuildRequestsAndAnOrdinaryOneKeepsThem)
{
    auto [material, texture] = MakeLinkedChecker();
    ASSERT_NE(material.GetLinkedData(), nullptr);
    material.SetInputValue("tiles", {3, 0, 0, 0});
    material.RebuildTextures();
    Queue().Update(false);
    EXPECT_EQ(Queue().CountRebuilds(), 1u);
    Queue().Update(true);
    EXPECT_EQ(Queue().CountRebuilds(), 0u);
    EXPECT_TRUE(Queue().IsIdle());
}

// A material that lost its link while a value waited for it takes that value when it is queued to be linked again.
TEST_F(SubstanceProcessingTest, AWaitingValueIsAppliedWhenItsMaterialIsQueuedForLinking)
{
    auto [material, texture] = MakeLinkedChecker();
    ASSERT_NE(material.GetLinkedData(), nullptr);
    material.SetInputValue("tiles", {4, 0, 0, 0});
    ASSERT_EQ(Queue().CountInputChanges(), 1u);
    material.ReleaseLinkedData();
    material.RebuildTextures();
    EXPECT_EQ(Queue().CountInputChanges(), 0u);
    EXPECT_EQ(Queue().CountWaiting(), 1u);
    EXPECT_EQ(material.FindInput("tiles")->value.scalar[0], 4.0f);
}

TEST_F(SubstanceProcessingTest, AValueForAMaterialThatWaitsToBeLinkedIsAppliedAtOnce)
{
    Queue().StopGeneration();
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    ProceduralMaterial& material = MakeMaterial(&archive, {&texture});
    ASSERT_EQ(Queue().CountWaiting(), 1u);
    material.SetInputValue("tiles", {5.4f, 0, 0, 0});
    EXPECT_EQ(material.FindInput("tiles")->value.scalar[0], 5.0f);
    EXPECT_EQ(Queue().CountInputChanges(), 0u);
    // Rebuild requests of an unlinked material only keep it waiting; one that loads nothing by itself is marked as
    // asked for while playing.
    material.RebuildTextures();
    EXPECT_EQ(Queue().CountWaiting(), 1u);
    EXPECT_EQ(Queue().CountRebuilds(), 0u);
    EXPECT_EQ(material.GetFlags() & ProceduralMaterial::kFlagRequestedWhilePlaying, 0u);
    ProceduralTexture& askedTexture = MakeTexture(22);
    ProceduralMaterial& asked =
        MakeMaterial(&archive, {&askedTexture}, CheckerInputs(), 0, ProceduralMaterial::kLoadingNothing);
    asked.RebuildTextures();
    EXPECT_EQ(asked.GetFlags() & ProceduralMaterial::kFlagRequestedWhilePlaying,
              ProceduralMaterial::kFlagRequestedWhilePlaying);
    EXPECT_EQ(Queue().CountWaiting(), 2u);
    DestroySingleObject(&asked);
    // Linked while it still waits, it takes a value at once too.
    PackSubstances({&material});
    ASSERT_NE(material.GetLinkedData(), nullptr);
    ASSERT_EQ(Queue().CountWaiting(), 1u);
    material.SetInputValue("tiles", {3, 0, 0, 0});
    EXPECT_EQ(material.FindInput("tiles")->value.scalar[0], 3.0f);
    EXPECT_EQ(Queue().CountInputChanges(), 0u);
}

// A broken material enters no list and takes no value, and one that is linked already is not queued to be linked.
TEST_F(SubstanceProcessingTest, BrokenMaterialsEnterNoListAndLinkedOnesAreNotLinkedAgain)
{
    auto [material, texture] = MakeLinkedChecker();
    ASSERT_NE(material.GetLinkedData(), nullptr);
    Queue().QueueGeneration(material);
    EXPECT_EQ(Queue().CountWaiting(), 0u);

    const float tiles = material.FindInput("tiles")->value.scalar[0];
    material.AddFlags(ProceduralMaterial::kFlagBroken);
    material.SetInputValue("tiles", {tiles + 1, 0, 0, 0});
    material.RebuildTextures();
    EXPECT_TRUE(Queue().IsIdle());
    material.ReleaseLinkedData();
    material.SetInputValue("tiles", {tiles + 1, 0, 0, 0});
    Queue().QueueGeneration(material);
    EXPECT_TRUE(Queue().IsIdle());
    EXPECT_EQ(material.FindInput("tiles")->value.scalar[0], tiles);
}

TEST_F(SubstanceProcessingTest, DestroyedMaterialsLeaveEveryList)
{
    Queue().StopGeneration();
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& linkedTexture = MakeTexture(21);
    ProceduralMaterial& linked = MakeMaterial(&archive, {&linkedTexture}, CheckerInputs(),
                                              ProceduralMaterial::kFlagAnimated, ProceduralMaterial::kLoadingNothing);
    PackSubstances({&linked});
    linked.SetInputValue("tiles", {3, 0, 0, 0});
    ProceduralTexture& waitingTexture = MakeTexture(22);
    ProceduralMaterial& waiting = MakeMaterial(&archive, {&waitingTexture});
    ASSERT_EQ(Queue().CountInputChanges(), 1u);
    ASSERT_EQ(Queue().CountWaiting(), 1u);

    DestroySingleObject(&linked);
    EXPECT_EQ(Queue().CountInputChanges(), 0u);
    EXPECT_EQ(Queue().CountWaiting(), 1u);
    // And a rebuild request goes with its material.
    ProceduralTexture& rebuiltTexture = MakeTexture(21);
    ProceduralMaterial& rebuilt =
        MakeMaterial(&archive, {&rebuiltTexture}, CheckerInputs(), 0, ProceduralMaterial::kLoadingNothing);
    PackSubstances({&rebuilt});
    rebuilt.RebuildTextures();
    ASSERT_EQ(Queue().CountRebuilds(), 1u);
    DestroySingleObject(&rebuilt);
    EXPECT_EQ(Queue().CountRebuilds(), 0u);
    // A texture's destruction takes its material out too.
    DestroySingleObject(&waitingTexture);
    EXPECT_EQ(Queue().CountWaiting(), 0u);
    EXPECT_TRUE(waiting.GetResolvedTextures().front() == nullptr);
    Queue().Update(false);
    EXPECT_TRUE(Queue().IsIdle());
}

TEST_F(SubstanceProcessingTest, DestroyingAMaterialWhileItRendersWaitsForTheRender)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    std::vector<SubstanceInput> inputs = CheckerInputs();
    inputs[0].value.scalar = {11, 11, 0, 0};
    ProceduralMaterial& material = MakeMaterial(&archive, {&texture}, inputs);
    ASSERT_TRUE(PumpUntil([&] { return material.GetLinkedData() != nullptr; }));
    // A render of 2048 x 2048 pixels is under way or about to be when the material goes.
    DestroySingleObject(&material);
    EXPECT_EQ(Queue().CountResults(), 0u);
    EXPECT_EQ(Queue().CountRebuilds(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return Queue().IsIdle(); }));
    EXPECT_NE(texture.GetUploadState(), ProceduralTexture::kUploadGenerated);
}

TEST_F(SubstanceProcessingTest, WaitingForTheLoadStampCoversTheMaterialsMadeSinceItGrew)
{
    Queue().WaitForLoadStamp();
    EXPECT_TRUE(Queue().IsLoadStampFinished());

    SubstanceArchive& archive = MakeArchive();
    Queue().StopGeneration();
    ProceduralTexture& older = MakeTexture(21);
    MakeMaterial(&archive, {&older});
    Queue().IncrementLoadStamp();
    // The material of the older stamp does not hold the wait up.
    EXPECT_TRUE(Queue().IsLoadStampFinished());
    ProceduralTexture& newer = MakeTexture(22);
    MakeMaterial(&archive, {&newer});
    EXPECT_FALSE(Queue().IsLoadStampFinished());

    Queue().StartGeneration();
    // The restarted thread waits for the frame step's post, so the wait counts both materials before any is linked.
    Thread::Sleep(0.02);
    ASSERT_EQ(Queue().CountWaiting(), 2u);
    std::atomic<float> value = 0.0f;
    LoadProgress progress(value, 0.5f, 2);
    Queue().WaitForLoadStamp(&progress);
    EXPECT_TRUE(Queue().IsLoadStampFinished());
    EXPECT_EQ(newer.GetUploadState(), ProceduralTexture::kUploadGenerated);
    // Both waiting materials were linked: two of four steps.
    EXPECT_EQ(value, 0.25f);
}

TEST_F(SubstanceProcessingTest, LevelLoadingStartsALoadStampAndThePreloadStepDrivesTheQueue)
{
    TemporaryFolder folder;
    SetBaseFolder(folder.Path());
    std::optional<PathNamePersistentManager> files;
    files.emplace();
    const int stamp = Queue().GetLoadStamp();
    OperationRef<PreloadManagerOperation> operation = CreateLevelLoadOperation({}, LevelLoadMode::Add, false, nullptr);
    GetPreloadManager().WaitForAllOperations();
    EXPECT_EQ(Queue().GetLoadStamp(), stamp + 1);
    EXPECT_TRUE(operation->IsDone());

    // A material of the new stamp holds the stamp open; the preload manager's step runs the queue until it is made.
    ProceduralTexture& texture = MakeTexture(21);
    MakeMaterial(&MakeArchive(), {&texture});
    EXPECT_FALSE(Queue().IsLoadStampFinished());
    const int posts = Queue().GetPostCount();
    ASSERT_TRUE(PumpUntil([&] {
        GetPreloadManager().StepMainThread();
        return texture.GetUploadState() == ProceduralTexture::kUploadGenerated;
    }));
    EXPECT_GT(Queue().GetPostCount(), posts);
    EXPECT_TRUE(Queue().IsLoadStampFinished());
    DestroyPreloadManager();
    files.reset();
    SetBaseFolder("");
}

TEST_F(SubstanceProcessingTest, PriorityLevelsTwoAndThreeAreNormalAndOthersLowest)
{
    for (const auto& [level, priority] : {std::pair{3, ThreadPriority::Normal}, std::pair{2, ThreadPriority::Normal},
                                          std::pair{1, ThreadPriority::Low}, std::pair{0, ThreadPriority::Low}})
    {
        Queue().SetProcessingPriority(level);
        EXPECT_EQ(Queue().GetThreadPriority(), priority) << level;
    }
    {
        const ScopedSubstancePriority raised(3);
        EXPECT_EQ(Queue().GetProcessingPriority(), 3);
    }
    EXPECT_EQ(Queue().GetProcessingPriority(), 0);
}

TEST_F(SubstanceProcessingTest, TheFrameStepAdvancesAnimatedMaterials)
{
    SubstanceArchive& archive = MakeArchive();
    ProceduralTexture& texture = MakeTexture(21);
    std::vector<SubstanceInput> inputs = CheckerInputs();
    inputs.push_back(MakeInput({"$time", 16, 0, 5, {0, 0, 0, 0}}));
    ProceduralMaterial& material = MakeMaterial(&archive, {&texture}, inputs, ProceduralMaterial::kFlagAnimated);
    material.UpdateAnimation(-1.0f);
    EXPECT_EQ(material.GetLastAnimationTime(), -1.0f);
    // A material without the flag is left alone by the frame step.
    ProceduralTexture& stillTexture = MakeTexture(22);
    ProceduralMaterial& still = MakeMaterial(&archive, {&stillTexture}, inputs);
    still.UpdateAnimation(-1.0f);
    // The wait for the load stamp, which this material holds up, steps the queue but leaves animations alone.
    ASSERT_FALSE(Queue().IsLoadStampFinished());
    Queue().WaitForLoadStamp();
    EXPECT_EQ(material.GetLastAnimationTime(), -1.0f);
    // Without a time manager the time is 0, later than the last update; a stopping step advances nothing.
    Queue().Update(true);
    EXPECT_EQ(material.GetLastAnimationTime(), -1.0f);
    Queue().Update(false);
    EXPECT_EQ(material.GetLastAnimationTime(), 0.0f);
    EXPECT_EQ(still.GetLastAnimationTime(), -1.0f);
    ASSERT_TRUE(PumpUntilGenerated(texture));
    EXPECT_EQ(material.FindInput("$time")->value.scalar[0], 0.0f);
    EXPECT_FALSE(material.IsBroken());

    // With a time manager, the step takes its current time: here that of a stepped clock, some frames on.
    SteppedClock clock;
    SetRealtimeClock(&clock);
    TimeManager* time = CreateObject<TimeManager>();
    for (int frame = 0; frame < 4; ++frame)
    {
        clock.seconds += 0.25;
        time->Update();
    }
    const double now = time->GetCurrentTime();
    SetManagerInContext(ManagerSlot::TimeManager, time);
    Queue().Update(false);
    SetManagerInContext(ManagerSlot::TimeManager, nullptr);
    DestroySingleObject(time);
    SetRealtimeClock(nullptr);
    EXPECT_GT(now, 0.5);
    EXPECT_EQ(material.GetLastAnimationTime(), static_cast<float>(now));
}
} // namespace
