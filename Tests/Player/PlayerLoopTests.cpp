#include "Player/PlayerLoop.h"

#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/PathName.h"
#include "Tests/Graphics/Cameras/CameraTest.h"
#include "Tests/Support/TemporaryFolder.h"

#include <optional>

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

// Frames of the real player loop over the camera fixture, with the device's present hook writing into the journal.
class PlayerLoopTest : public CameraTest
{
protected:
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
    std::vector<std::string> RunFrame(Object& owner)
    {
        CallDelayed(JournalEndOfFrame, &owner, 0.0f, nullptr, 0.0f, nullptr, DelayedCallMode::EndOfFrame);
        AdvanceClock(0.02);
        PlayerLoop();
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
