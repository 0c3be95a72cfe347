#include "Player/PlayerLoop.h"

#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/PathName.h"
#include "Graphics/Procedural/SubstanceProcessing.h"
#include "Graphics/Renderers/IntermediateRenderer.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/Managers/GameManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/ObjectClass.h"
#include "Particles/Modules/Legacy/ParticleEmitter.h"
#include "Platform/ScreenManager.h"
#include "Tests/Graphics/Cameras/CameraTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Text/DynamicFontTexture.h"
#include "Text/DynamicFonts.h"
#include "Text/TextMeshGenerator.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

using testing::ElementsAre;

namespace
{
void JournalPresent()
{
    CameraTests::s_Journal.push_back(GetGfxDevice().IsInsideFrame() ? "Present inside the device frame" : "Present");
}

void JournalEndOfFrame(Object*, void*)
{
    CameraTests::s_Journal.push_back("EndOfFrame");
}

// A host's hook that writes where in the device's frame the loop calls it, and counts a draw of its own each time.
class JournalHook final : public PlayerLoopHook
{
public:
    void Step() override
    {
        CameraTests::s_Journal.push_back(GetGfxDevice().IsInsideFrame() ? "Hook inside the device frame" : "Hook");
        ++GetGfxDevice().GetFrameStats().drawCalls;
    }
};

// A hook that asks for a frame of its own the first time it is called, as a platform callback inside a frame might.
class ReenteringHook final : public PlayerLoopHook
{
public:
    void Step() override
    {
        CameraTests::s_Journal.push_back("Hook");
        if (m_Steps++ == 0)
            PlayerLoop(false, true, this);
    }

    int m_Steps = 0;
};

class DrawRequest final : public IntermediateRenderer
{
public:
    void Render(int, const VertexChannelBindings&) override
    {
        // It draws nothing the device sees: a camera's record of its draws cannot hold it.
        if (GetGfxDevice().IsRecording())
        {
            GetGfxDevice().RefuseRecord();
            return;
        }
        CameraTests::s_Journal.push_back("Draw Request");
    }
};

// A draw request in front of the camera.
void RequestDraw()
{
    auto request = std::make_unique<DrawRequest>();
    Matrix4x4f matrix = Matrix4x4f::kIdentity;
    matrix.SetTranslate({0.0f, 0.0f, 5.0f});
    request->Initialize(matrix, {{}, {1.0f, 1.0f, 1.0f}}, CameraTests::kOpaque, 0, true, true);
    GetIntermediateRenderers().Add(std::move(request));
}

// A script that asks for a draw while it waits for the frame's end, and reads the frame's counts there.
void RequestDrawAtEndOfFrame(Object*, void*)
{
    CameraTests::s_Journal.push_back("Draw calls so far: " + std::to_string(GetGfxDevice().GetFrameStats().drawCalls));
    RequestDraw();
}

// A manager in the physics or a network slot that writes each of the loop's calls on it, under its own name.
class HookJournal final : public GameManager
{
    DECLARE_OBJECT_CLASS_WITH_ID(HookJournal, GameManager, ClassID{218}, false)

public:
    explicit HookJournal(MemoryLabel label) : Super(label) {}

    void OnFirstFixedStep() override { Write("first fixed step"); }
    void OnFixedStep() override { Write("fixed step"); }
    void OnAfterFixedSteps() override { Write("after fixed steps"); }
    void OnTimeStopped() override { Write("time stopped"); }
    void OnAfterUpdate() override { Write("after update"); }
    void OnBeforeRender() override { Write("before render"); }

    std::string m_Who;

private:
    void Write(const std::string& what) { CameraTests::s_Journal.push_back(m_Who + " " + what); }
};

// Frames of the real player loop over the camera fixture, with the device's present hook writing into the journal.
class PlayerLoopTest : public CameraTest
{
protected:
    void RegisterTestClasses() override
    {
        CameraTest::RegisterTestClasses();
        // The older particle path's emitter is not registered in the engine; the loop still steps any on its list.
        RegisterObjectClass<ParticleEmitter>();
        RegisterObjectClass<HookJournal>();
    }

    void SetUp() override
    {
        CameraTest::SetUp();
        // The player loop looks for loaded objects to integrate.
        SetBaseFolder(m_Folder.Path());
        m_PersistentManager.emplace();
        SetPresentFrameHook(JournalPresent);
    }

    void TearDown() override
    {
        SetPresentFrameHook(nullptr);
        DestroyPreloadManager();
        m_PersistentManager.reset();
        SetBaseFolder("");
        CameraTest::TearDown();
    }

    // One frame of the loop, with a wait for the end of this frame scheduled before it.
    std::vector<std::string> RunFrame(Object& owner, bool batchMode = false, bool performRendering = true,
                                      PlayerLoopHook* hook = nullptr)
    {
        CallDelayed(JournalEndOfFrame, &owner, 0.0f, nullptr, 0.0f, nullptr, DelayedCallMode::EndOfFrame);
        AdvanceClock(0.02);
        PlayerLoop(batchMode, performRendering, hook);
        return TakeJournal();
    }

    TemporaryFolder m_Folder;
    std::optional<PathNamePersistentManager> m_PersistentManager;
};
} // namespace

TEST_F(PlayerLoopTest, AFrameIsEndedAndPresentedOnceByTheLoopAfterItsEndOfFrameWaits)
{
    Camera& camera = MakeCamera("Camera");
    MakeRenderer("Box", {0.0f, 0.0f, 5.0f});
    TakeJournal();

    EXPECT_THAT(RunFrame(camera), ElementsAre("OnPreCull Camera", "OnBecameVisible Box", "OnPreRender Camera",
                                              "Draw Box", "OnPostRender Camera", "EndOfFrame", "Present"));
    // A frame whose cameras draw nothing is still presented.
    camera.SetEnabled(false);
    EXPECT_THAT(RunFrame(camera), ElementsAre("EndOfFrame", "Present"));
}

TEST_F(PlayerLoopTest, WhatNoCameraSawHearsSoAtTheStartOfTheNextFrame)
{
    Camera& camera = MakeCamera("Camera");
    BoxRenderer& box = MakeRenderer("Box", {0.0f, 0.0f, 5.0f});
    RunFrame(camera);

    box.GetGameObject()->GetTransform()->SetPosition({0.0f, 0.0f, -5.0f});
    EXPECT_THAT(RunFrame(camera),
                ElementsAre("OnPreCull Camera", "OnPreRender Camera", "OnPostRender Camera", "EndOfFrame", "Present"));
    EXPECT_TRUE(box.IsVisibleInScene());
    EXPECT_THAT(RunFrame(camera), ElementsAre("OnBecameInvisible Box", "OnPreCull Camera", "OnPreRender Camera",
                                              "OnPostRender Camera", "EndOfFrame", "Present"));
    EXPECT_FALSE(box.IsVisibleInScene());
}

TEST_F(PlayerLoopTest, TheDeviceFrameBeginsWhereTheCamerasRenderAndItsCountsLastUntilTheFramesEnd)
{
    Camera& camera = MakeCamera("Camera");
    RequestDraw();
    CallDelayed(RequestDrawAtEndOfFrame, &camera, 0.0f, nullptr, 0.0f, nullptr, DelayedCallMode::EndOfFrame);
    JournalHook hook;
    TakeJournal();

    // The hook comes after the renderers' updates and after the engine's update pass, both before the frame begins;
    // its draws count in the frame until its end.
    EXPECT_THAT(RunFrame(camera, false, true, &hook),
                ElementsAre("Hook", "Hook", "OnPreCull Camera", "OnPreRender Camera", "Draw Request",
                            "OnPostRender Camera", "Draw calls so far: 2", "EndOfFrame", "Present"));
    // The request made at the frame's end is not drawn in the next one, and the counts start afresh.
    EXPECT_TRUE(GetIntermediateRenderers().Get().empty());
    EXPECT_EQ(GetGfxDevice().GetFrameStats().drawCalls, 0);
    EXPECT_THAT(RunFrame(camera),
                ElementsAre("OnPreCull Camera", "OnPreRender Camera", "OnPostRender Camera", "EndOfFrame", "Present"));
}

TEST_F(PlayerLoopTest, BatchModeRendersNoCameraAndAFrameWithoutRenderingNeitherWaitsForItsEnd)
{
    Camera& camera = MakeCamera("Camera");
    MakeRenderer("Box", {0.0f, 0.0f, 5.0f});
    JournalHook hook;
    TakeJournal();

    EXPECT_THAT(RunFrame(camera, true, true, &hook), ElementsAre("Hook", "Hook", "EndOfFrame"));
    EXPECT_THAT(RunFrame(camera, false, false, &hook), ElementsAre("Hook", "Hook"));
    // The wait left over from the frame without rendering comes at the next frame's end.
    EXPECT_THAT(RunFrame(camera),
                ElementsAre("OnPreCull Camera", "OnBecameVisible Box", "OnPreRender Camera", "Draw Box",
                            "OnPostRender Camera", "EndOfFrame", "EndOfFrame", "Present"));
}

TEST_F(PlayerLoopTest, AFrameAskedForWhileOneRunsIsRefusedAndTheRunningFrameGoesOn)
{
    Camera& camera = MakeCamera("Camera");
    MakeRenderer("Box", {0.0f, 0.0f, 5.0f});
    ReenteringHook hook;
    TakeJournal();
    LogCapture log;

    // The inner call does nothing at all: no step, no hook, no drawing and no present of its own.
    EXPECT_THAT(RunFrame(camera, false, true, &hook),
                ElementsAre("Hook", "Hook", "OnPreCull Camera", "OnBecameVisible Box", "OnPreRender Camera", "Draw Box",
                            "OnPostRender Camera", "EndOfFrame", "Present"));
    EXPECT_EQ(hook.m_Steps, 2);
    EXPECT_THAT(log.Errors(), ElementsAre("PlayerLoop called recursively!"));
    // The refusal leaves the loop free for the next frame.
    EXPECT_THAT(RunFrame(camera), ElementsAre("OnPreCull Camera", "OnPreRender Camera", "Draw Box",
                                              "OnPostRender Camera", "EndOfFrame", "Present"));
}

TEST_F(PlayerLoopTest, EachFrameStepsTheOlderPathsEmitters)
{
    Camera& camera = MakeCamera("Camera");
    auto& emitter = *static_cast<ParticleEmitter*>(
        AddComponent(CreateGameObjectWithTransform("Emitter"), ClassID::ParticleEmitter));
    emitter.minEmission = 50.0f;
    emitter.maxEmission = 50.0f;
    emitter.maxEnergy = 10.0f;
    RunFrame(camera);
    const std::size_t first = emitter.GetParticles().size();
    // Fifty a second over five frames of 0.02 s.
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(camera);
    EXPECT_EQ(emitter.GetParticles().size() - first, 5u);
}

// The pool counts the loop's frames, and a temporary left unused for more than fifteen of them is let go.
TEST_F(PlayerLoopTest, EachFrameAgesThePooledTemporaries)
{
    Camera& camera = MakeCamera("Camera");
    CreateRenderBufferManager();
    RenderBufferManager& pool = *GetRenderBufferManager();
    RenderTexture* texture = pool.GetTempBuffer(16, 16, kDepthFormat16, kRTFormatDefault, 0, kReadWriteDefault, 1);
    ASSERT_NE(texture, nullptr);
    pool.ReleaseTempBuffer(texture);
    const int counter = pool.GetFrameCounter();
    for (int frame = 0; frame < 20; ++frame)
        RunFrame(camera);
    EXPECT_EQ(pool.GetFrameCounter(), counter + 20);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    DestroyRenderBufferManager();
}

// A generation queue, when a host makes one, is stepped at the start of each frame: its finished work is taken in.
TEST_F(PlayerLoopTest, EachFrameStepsTheProceduralQueueWhenThereIsOne)
{
    Camera& camera = MakeCamera("Camera");
    RunFrame(camera);
    SubstanceProcessing& queue = CreateSubstanceProcessing();
    queue.StopGeneration();
    queue.AppendResult(new SubstanceJob);
    RunFrame(camera);
    EXPECT_EQ(queue.CountResults(), 0u);
    EXPECT_EQ(queue.GetPostCount(), 1);
    DestroySubstanceProcessing();
}

// A resolution asked for during a frame is laid out by the screen at that frame's end.
TEST_F(PlayerLoopTest, AResolutionAskedForIsTakenAtTheEndOfTheFrame)
{
    Camera& camera = MakeCamera("Camera");
    CreateScreenManager();
    ScreenManager& screen = *GetScreenManager();
    screen.SetNativeSize(320, 480);
    screen.RequestResolution(160, 240, true, -1);
    EXPECT_EQ(screen.GetWidth(), 320);
    RunFrame(camera);
    EXPECT_EQ(screen.GetRequestedWidth(), ScreenManager::kNoRequest);
    EXPECT_EQ((std::pair{screen.GetWidth(), screen.GetHeight()}), (std::pair{160, 240}));
    DestroyScreenManager();
}

TEST_F(PlayerLoopTest, ATextNotLaidOutForSixFramesIsDroppedFromTheCacheByTheLoop)
{
    Camera& camera = MakeCamera("Camera");
    InitializeDynamicFonts();
    FontFaces faces;
    faces.SetFontNames({"Arial"});
    DynamicFontTexture font{faces, 24, 4096};
    ASSERT_TRUE(font.RebuildDynamicTexture());
    TextMeshSettings settings;
    settings.font = &font;
    ASSERT_NE(GetTextMeshGenerator(u"kept", settings, GetTimeManager()->GetRenderFrameCount()), nullptr);

    std::vector<std::size_t> sizes;
    for (int frame = 0; frame < 7; ++frame)
    {
        RunFrame(camera);
        sizes.push_back(GetTextMeshGeneratorCacheSize());
    }
    ClearTextMeshGeneratorCache();
    CleanupDynamicFonts();
    // The frame count the cache is trimmed by moves on once a frame; six frames behind the text goes.
    EXPECT_EQ(sizes.front(), 1u);
    EXPECT_EQ(sizes.back(), 0u);
}

// The physics manager hears of the fixed steps around them and before the cameras, the network managers after the
// scripts' Update; with time stopped, no step runs but the physics manager hears of it every frame.
TEST_F(PlayerLoopTest, TheManagersHearTheirStepsOfTheFrameInOrder)
{
    Camera& camera = MakeCamera("Camera");
    for (const auto& [slot, who] :
         {std::pair{ManagerSlot::PhysicsManager, "Physics"}, std::pair{ManagerSlot::NetworkManager, "Network"},
          std::pair{ManagerSlot::MasterServerInterface, "Master"}})
    {
        auto* manager = CreateObject<HookJournal>();
        manager->m_Who = who;
        SetManagerInContext(slot, manager);
    }
    RunFrame(camera);
    RunFrame(camera);
    auto hooks = [](const std::vector<std::string>& frame) {
        std::vector<std::string> heard;
        for (const std::string& entry : frame)
        {
            if (entry.starts_with("Physics") || entry.starts_with("Network") || entry.starts_with("Master") ||
                entry == "Present")
                heard.push_back(entry);
        }
        return heard;
    };

    // Three fixed steps and a little more.
    AdvanceClock(0.05);
    EXPECT_THAT(hooks(RunFrame(camera)),
                ElementsAre("Physics first fixed step", "Physics fixed step", "Physics fixed step",
                            "Physics fixed step", "Physics after fixed steps", "Network after update",
                            "Master after update", "Physics before render", "Present"));
    GetTimeManager()->SetTimeScale(0.0f);
    EXPECT_THAT(hooks(RunFrame(camera)),
                ElementsAre("Physics time stopped", "Physics after fixed steps", "Network after update",
                            "Master after update", "Physics before render", "Present"));
    // Time stands still below a millionth of its pace, and not just above it.
    for (const auto& [scale, stopped] : {std::pair{5e-7f, true}, std::pair{2e-6f, false}})
    {
        GetTimeManager()->SetTimeScale(scale);
        EXPECT_EQ(std::ranges::count(hooks(RunFrame(camera)), "Physics time stopped"), stopped ? 1 : 0) << scale;
    }
    GetTimeManager()->SetTimeScale(1.0f);
    for (const ManagerSlot slot :
         {ManagerSlot::PhysicsManager, ManagerSlot::NetworkManager, ManagerSlot::MasterServerInterface})
        SetManagerInContext(slot, nullptr);
}
