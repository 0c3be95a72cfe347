#include "Player/LevelLoading.h"

#include "Assets/Bundles/AssetBundleCreateRequest.h"

#include "Assets/Files/PersistentManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Assets/Resources/ResourceManager.h"
#include "Assets/Resources/UnloadUnusedAssets.h"
#include "Core/Text/Format.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureList.h"
#include "Input/TextKeyboard.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/DelayedCall.h"
#include "Objects/Managers/DelayedCallManager.h"
#include "Objects/Managers/GameManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/ObjectClass.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Settings/LightmapSettings.h"
#include "Objects/Settings/QualitySettings.h"
#include "Particles/Modules/Legacy/LegacyParticle.h"
#include "Particles/Modules/Legacy/ParticleEmitter.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleSystem.h"
#include "Player/PlayerLoop.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tests/Support/GraphicsTestDevice.h"
#include "Tests/Support/LogCapture.h"
#include "Text/StaticFontTable.h"
#include "Text/TextMeshGenerator.h"

#include <gmock/gmock.h>

#include <GLES2/gl2.h>

#include <filesystem>

using namespace testing;

namespace
{
// Stands in the physics manager's slot and counts the level unloads it hears.
class UnloadListener final : public GameManager
{
    DECLARE_OBJECT_CLASS_WITH_ID(UnloadListener, GameManager, ClassID{214}, false)

public:
    explicit UnloadListener(MemoryLabel label) : Super(label) {}

    void FrameHook23() override { ++s_Unloads; }

    static inline int s_Unloads = 0;
};

class LevelLoadingThreadTest : public BuiltContentTest
{
protected:
    void RegisterTestClasses() override
    {
        BuiltContentTest::RegisterTestClasses();
        RegisterParticleClasses();
        RegisterObjectClass<ParticleEmitter>();
        RegisterObjectClass<UnloadListener>();
    }

    void SetUp() override
    {
        BuiltContentTest::SetUp();
        StartPlayer();
    }

    static void RunFramesUntil(const std::function<bool()>& condition)
    {
        while (!condition())
            GetPreloadManager().UpdatePreloading();
    }

    LogCapture m_Log;
};
} // namespace

// The physics manager lets go of what only the last level used once that level's objects are gone. The new level's
// managers then take the slots back.
TEST_F(LevelLoadingThreadTest, ThePhysicsManagerHearsTheLevelItReplaces)
{
    UnloadListener::s_Unloads = 0;
    const InstanceID listener = CreateObject<UnloadListener>()->GetInstanceID();
    SetManagerInContext(ManagerSlot::PhysicsManager, InstanceIDToObject(listener));

    LoadLevel("Stage");
    EXPECT_EQ(UnloadListener::s_Unloads, 1);
    DestroySingleObject(InstanceIDToObject(listener));
}

TEST_F(LevelLoadingThreadTest, ALevelReplacesTheLastAndOnlyItsAssetsStay)
{
    EXPECT_EQ(GetLoadedLevelName(), "Title");
    EXPECT_EQ(GetLevelCount(), 3);
    // The first level's managers come with the global data, in place of the defaults made before it.
    EXPECT_EQ(FindObjectsOfClass(ClassID::LightmapSettings, nullptr), 1);
    EXPECT_EQ(GetLightmapSettings()->GetLightmapsMode(), LightmapsMode::Dual);
    EXPECT_THAT(ListLoadedSwatches(), ElementsAre("Green", "Red"));
    const PPtr<Swatch> green = FindHolder("Jukebox")->m_Swatch;

    LoadLevel("sTaGe");
    EXPECT_EQ(GetLoadedLevel(), 1);
    EXPECT_EQ(FindHolder("Logo"), nullptr);
    EXPECT_EQ(FindHolder("Lane")->m_Swatch, green);
    EXPECT_THAT(ListLoadedSwatches(), ElementsAre("Blue", "Cyan", "Green"));
    EXPECT_EQ(GetLightmapSettings()->GetLightmapsMode(), LightmapsMode::Single);

    LoadLevel("Title");
    EXPECT_EQ(GetLoadedLevel(), 0);
    EXPECT_NE(FindHolder("Logo"), nullptr);
    EXPECT_THAT(ListLoadedSwatches(), ElementsAre("Green", "Red"));
    EXPECT_EQ(GetLightmapSettings()->GetLightmapsMode(), LightmapsMode::Dual);
    EXPECT_THAT(m_Log.Messages(), IsEmpty());
}

// A call that waits for a level load runs once the new level's objects are in, before its first frame, and once.
TEST_F(LevelLoadingThreadTest, ACallThatWaitsForALevelLoadRunsWhenTheNextLevelIsIn)
{
    struct Seen
    {
        int runs = 0;
        bool isLevelIn = false;
    } seen;
    CallDelayed(
        [](Object*, void* data) {
            auto& record = *static_cast<Seen*>(data);
            ++record.runs;
            record.isLevelIn = FindHolder("Lane") != nullptr;
        },
        PPtr<Object>(GetTimeManager()), 0.0f, &seen, 0.0f, nullptr, DelayedCallMode::AfterLevelLoad);
    GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate | DelayedCallMode::EndOfFrame);
    EXPECT_EQ(seen.runs, 0) << "a frame's passes leave it";
    LoadLevel("Stage");
    EXPECT_EQ(seen.runs, 1);
    EXPECT_TRUE(seen.isLevelIn);
    LoadLevel("Title");
    EXPECT_EQ(seen.runs, 1) << "it ran once";
}

TEST_F(LevelLoadingThreadTest, AKeptObjectSurvivesWithItsAssetsAndItsOwnFlags)
{
    const PPtr<Holder> logo = FindHolder("Logo");
    logo->SetHideFlags(HideFlags::NotEditable);
    DontDestroyOnLoad(logo.Get());
    DontDestroyOnLoad(nullptr);

    LoadLevel("Overlay");
    EXPECT_EQ(FindHolder("Logo"), logo.Get());
    EXPECT_EQ(logo->GetHideFlags(), HideFlags::NotEditable);
    EXPECT_EQ(logo->GetGameObject()->GetHideFlags(), HideFlags::None);
    EXPECT_THAT(ListLoadedSwatches(), ElementsAre("Red"));
}

TEST_F(LevelLoadingThreadTest, AKeptObjectThatWasDontSaveStaysSo)
{
    const PPtr<Holder> logo = FindHolder("Logo");
    logo->GetGameObject()->SetHideFlags(HideFlags::DontSave);
    DontDestroyOnLoad(logo->GetGameObject());
    LoadLevel("Stage");
    EXPECT_EQ(logo->GetGameObject()->GetHideFlags(), HideFlags::DontSave);
    EXPECT_EQ(logo->GetHideFlags(), HideFlags::DontSave);
}

// What the kept object reaches survives with it: here its children, the prefab and what the prefab holds.
TEST_F(LevelLoadingThreadTest, AKeptObjectKeepsItsChildren)
{
    LoadLevel("Stage");
    DontDestroyOnLoad(FindActiveTransformWithPath("Lane")->GetGameObject());
    LoadLevel("Title");
    EXPECT_NE(FindActiveTransformWithPath("Lane/First note"), nullptr);
    EXPECT_NE(FindHolder("Lane"), nullptr);
}

// Objects that are DontSave without being kept stay too, and so do the objects of asset files; a child that is not
// DontSave goes with the level even under a parent that stays.
TEST_F(LevelLoadingThreadTest, TheLevelTakesItsOwnObjectsEvenUnderAParentThatStays)
{
    LoadLevel("Stage");
    const PPtr<GameObject> prefab = FindHolder("Lane")->m_Prefab;
    ASSERT_TRUE(prefab->IsPersistent());
    GameObject& keeper = CreateGameObjectWithTransform("Keeper");
    static_cast<Holder*>(AddComponent(keeper, ClassID{217}))->m_Prefab = prefab;
    keeper.SetHideFlags(HideFlags::DontSave);
    GameObject& child = CreateGameObjectWithTransform("Child");
    child.GetTransform()->SetParent(keeper.GetTransform());
    const PPtr<GameObject> childReference(&child);

    LoadLevel("Title");
    EXPECT_NE(FindActiveTransformWithPath("Keeper"), nullptr);
    EXPECT_EQ(childReference.GetIfLoaded(), nullptr);
    EXPECT_NE(prefab.GetIfLoaded(), nullptr);
    DestroyGameObjectHierarchy(keeper);
}

TEST_F(LevelLoadingThreadTest, ALevelSwitchClosesTheTextEntryAndPrintsTheUnloadTime)
{
    TextKeyboard keyboard("", {});
    keyboard.Show("");
    ASSERT_TRUE(keyboard.IsActive());
    testing::internal::CaptureStdout();
    LoadLevel("Stage");
    EXPECT_THAT(testing::internal::GetCapturedStdout(), ContainsRegex("(^|\n)UnloadTime: [0-9]+\\.[0-9]{6} ms\n"));
    EXPECT_FALSE(keyboard.IsActive());
}

// A level starts the particles' generators and the level clock again, as at start-up.
TEST_F(LevelLoadingThreadTest, ALevelStartsTheRandomGeneratorsAndTheLevelClockAgain)
{
    constexpr LegacyRandom kGenerators[] = {LegacyRandom::kAnimator, LegacyRandom::kCollider,
                                            LegacyRandom::kMeshEmitter, LegacyRandom::kEmitter};
    TimeManager& time = *GetTimeManager();
    for (int frame = 0; frame < 3; ++frame)
        time.Update();
    ASSERT_GT(time.GetCurrentTime(), 0.0);
    for (const LegacyRandom generator : kGenerators)
        GetLegacyRandom(generator).Next();

    LoadLevel("Stage");
    for (const LegacyRandom generator : kGenerators)
    {
        ParticleRandom fresh(static_cast<std::uint32_t>(generator));
        EXPECT_EQ(GetLegacyRandom(generator).Next(), fresh.Next()) << static_cast<int>(generator);
    }
    const double loadedAt = time.GetCurrentTime();
    EXPECT_EQ(time.GetTimeSinceLevelLoad(), 0.0);
    time.Update();
    EXPECT_EQ(time.GetCurrentTime(), loadedAt) << "the first frame after a load stands still";
}

// What a render texture held before the switch is gone after it: it is made again when next drawn into. The device
// sets its state again, whatever was done to it behind its back.
TEST_F(LevelLoadingThreadTest, ALevelLetsGoOfWhatRenderTexturesHeldAndSetsTheDeviceAgain)
{
    GraphicsTestDevice device;
    ASSERT_EQ(device.Open(16, 16, kGfxRendererGLES2), "");
    RenderTexture* target = CreateObject<RenderTexture>();
    target->ResetDefaults();
    target->SetWidth(8);
    target->SetHeight(8);
    target->OnLoaded(LoadMode::CreatedFromCode);
    target->SetHideFlags(HideFlags::DontSave);
    ASSERT_TRUE(target->Create());
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    LoadLevel("Stage");
    EXPECT_FALSE(target->IsCreated());
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    DestroySingleObject(target);
    device.Close();
}

// Start-up begins with no marks and a clock at zero, whatever came before.
TEST_F(LevelLoadingThreadTest, TheFirstLevelStartsWithNoKeptObjectsAndTheClockAtZero)
{
    LoadLevel("Stage");
    DontDestroyOnLoad(FindActiveTransformWithPath("Lane")->GetGameObject());
    TimeManager& time = *GetTimeManager();
    for (int frame = 0; frame < 3; ++frame)
        time.Update();

    LoadFirstLevel();
    EXPECT_THAT(GetLevelSurvivors(), IsEmpty());
    EXPECT_EQ(GetLoadedLevel(), 0);
    EXPECT_EQ(time.GetFrameCount(), 0);
    EXPECT_EQ(time.GetCurrentTime(), 0.0);
}

// The frame that loads a level steps the particles once more, outside its own passes, and puts the renderers waiting
// to join the scene there, so that the level's first drawn frame finds them as later frames do.
TEST_F(LevelLoadingThreadTest, ALoadedLevelStepsTheParticlesOnceAndItsRenderersJoinTheScene)
{
    GameObject& owner = CreateGameObjectWithTransform("Emitter");
    owner.SetHideFlags(HideFlags::DontSave);
    auto* emitter = static_cast<ParticleEmitter*>(AddComponent(owner, ClassID::ParticleEmitter));
    emitter->minEmission = 1000.0f;
    emitter->maxEmission = 1000.0f;
    emitter->maxEnergy = 10.0f;
    auto* system = static_cast<ParticleSystem*>(AddComponent(owner, ClassID::ParticleSystem));
    system->GetShapeModule().enabled = false;
    system->GetInitialModule().startLifetime.scalar = 10.0f;
    system->GetEmissionModule().rate.scalar = 1000.0f;
    system->GetEmissionModule().Validate();
    system->Play(false);
    ASSERT_GT(GetTimeManager()->GetDeltaTime(), 0.0f);
    ASSERT_TRUE(emitter->GetParticles().empty());
    ASSERT_EQ(system->GetParticleCount(), 0u);
    const auto* renderer = static_cast<Renderer*>(AddComponent(owner, ClassID::MeshRenderer));
    ASSERT_FALSE(renderer->IsInScene());

    LoadLevel("Stage");
    EXPECT_FALSE(emitter->GetParticles().empty());
    EXPECT_GT(system->GetParticleCount(), 0u);
    EXPECT_TRUE(renderer->IsInScene());
    DestroyGameObjectHierarchy(owner);
}

// A script may have changed what the quality level governs; a new level starts from the level again.
TEST_F(LevelLoadingThreadTest, ALevelAppliesTheQualityLevelAgain)
{
    const int limit = GetQualitySettings()->GetCurrent().textureQuality;
    SetMasterTextureLimit(limit + 1, false);
    LoadLevel("Stage");
    EXPECT_EQ(GetMasterTextureLimit(), limit);
}

TEST_F(LevelLoadingThreadTest, AnObjectMarkedTwiceIsKeptOnceAndStaysKeptOverLaterLoads)
{
    const PPtr<Holder> logo = FindHolder("Logo");
    DontDestroyOnLoad(logo.Get());
    DontDestroyOnLoad(logo.Get());
    DontDestroyOnLoad(nullptr);
    EXPECT_THAT(GetLevelSurvivors(), ElementsAre(PPtr<Object>(logo.Get())));

    LoadLevel("Overlay");
    LoadLevel("Stage");
    EXPECT_EQ(FindHolder("Logo"), logo.Get());
    EXPECT_FALSE(GetLightmapSettings()->UseDualLightmapsInForward()) << "stored as wanted, but single lightmaps";
    EXPECT_THAT(GetLevelSurvivors(), ElementsAre(PPtr<Object>(logo.Get())));
}

TEST_F(LevelLoadingThreadTest, AnAddedLevelJoinsTheSceneAndBringsOnlyItsLightmaps)
{
    LoadLevel("Stage");
    const int renderSettings = FindObjectsOfClass(ClassID::RenderSettings, nullptr);
    const auto operation = LoadLevelAsync("", 2, LevelLoadMode::Add, false);
    RunFramesUntil([&] { return operation->IsDone(); });

    EXPECT_EQ(GetLoadedLevelName(), "Stage");
    EXPECT_EQ(FindObjectsOfClass(ClassID::RenderSettings, nullptr), renderSettings) << "the added level's stay out";
    EXPECT_NE(FindActiveTransformWithPath("Lane"), nullptr);
    EXPECT_NE(FindActiveTransformWithPath("Pause"), nullptr);
    EXPECT_EQ(FindObjectsOfClass(ClassID::LightmapSettings, nullptr), 1);
    EXPECT_THAT(GetLightmapSettings()->GetLightmaps(), SizeIs(2));
    EXPECT_THAT(m_Log.Messages(), ElementsAre("The loaded level has a different lightmaps mode than the current one. "
                                              "Current: Single Lightmaps. Loaded: Dual Lightmaps. Will use: Single "
                                              "Lightmaps."));
}

TEST_F(LevelLoadingThreadTest, AnAddedLevelLeavesItsLightmapsOutWhenTheSceneHasNoLightmapSettings)
{
    LoadLevel("Stage");
    DestroySingleObject(GetLightmapSettings());
    ASSERT_EQ(GetLightmapSettings(), nullptr);

    const auto operation = LoadLevelAsync("", 2, LevelLoadMode::Add, false);
    RunFramesUntil([&] { return operation->IsDone(); });
    EXPECT_NE(FindActiveTransformWithPath("Pause"), nullptr);
    EXPECT_EQ(FindObjectsOfClass(ClassID::LightmapSettings, nullptr), 0);
    EXPECT_THAT(m_Log.Messages(), ElementsAre(StartsWith("The loaded level's lightmaps are left out")));
}

TEST_F(LevelLoadingThreadTest, ALevelFromABundleIsNamedByItsSceneUntilABuiltLevelReplacesIt)
{
    // Scripts ask the player's level loader whether a bundle brought the level.
    EXPECT_FALSE(GetPlayerLevelLoader().IsStreamedLevelAvailable("Encore"));
    const std::string bytes = m_Folder.Read("Bundles/Encore.bundle");
    const auto request =
        AssetBundleCreateRequest::Create({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    GetPreloadManager().WaitForAllOperations();
    ASSERT_NE(request->GetAssetBundle(), nullptr);
    EXPECT_TRUE(GetPlayerLevelLoader().IsStreamedLevelAvailable("Encore"));
    EXPECT_FALSE(GetPlayerLevelLoader().IsStreamedLevelAvailable("Stage"));

    LoadLevel("Encore");
    EXPECT_EQ(GetLoadedLevel(), -1);
    EXPECT_EQ(GetLoadedLevelName(), "Encore");
    LoadLevel("Stage");
    EXPECT_EQ(GetLoadedLevelName(), "Stage");
    EXPECT_FALSE(GetPersistentManager().IsFileOpen(GetBuildSettings()->GetLevelFileName(1))) << "read, and let go";
    // The bundle's bytes stay open for as long as the bundle.
    LoadLevel("Encore");
    EXPECT_EQ(GetLoadedLevelName(), "Encore");
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

// Meshes of texts refer to fonts that a level may take away: a loaded level empties the text mesh cache.
TEST_F(LevelLoadingThreadTest, ALoadedLevelEmptiesTheTextMeshCache)
{
    StaticFontTable font{10, 8.0f, 12.0f, 0, 0};
    TextMeshSettings settings;
    settings.font = &font;
    ASSERT_NE(GetTextMeshGenerator(u"shown", settings, 0), nullptr);
    ASSERT_EQ(GetTextMeshGeneratorCacheSize(), 1u);
    LoadLevel("Stage");
    EXPECT_EQ(GetTextMeshGeneratorCacheSize(), 0u);
    ClearTextMeshGeneratorCache();
}

TEST_F(BuiltContentTest, AnAddedLevelOfAStoredLightmapsModeAboveTheKnownOnesNamesItUnknown)
{
    const std::string overlay = "Content/Scenes/Overlay.scene.yaml";
    std::string scene = m_Folder.Read(overlay);
    scene.replace(scene.find("m_Lightmaps:"), 0, "m_LightmapsMode: 7\n    ");
    m_Folder.Write(overlay, scene);
    Build();
    StartPlayer();
    LoadLevel("Stage");

    const LogCapture log;
    LoadLevelAsync("", 2, LevelLoadMode::Add, true);
    GetPreloadManager().WaitForAllOperations();
    EXPECT_THAT(log.Messages(), ElementsAre(EndsWith("Loaded: Unknown. Will use: Single Lightmaps.")));
    EXPECT_THAT(GetLightmapSettings()->GetLightmaps(), SizeIs(2));
}

TEST_F(BuiltContentTest, AnAddedLevelWithoutLightmapsLeavesTheScenesAlone)
{
    const std::string overlay = "Content/Scenes/Overlay.scene.yaml";
    std::string scene = m_Folder.Read(overlay);
    scene.replace(scene.find("m_Lightmaps: [{}, {}]"), 21, "m_LightmapsMode: 1");
    m_Folder.Write(overlay, scene);
    Build();
    StartPlayer();
    LoadLevel("Stage");
    GetLightmapSettings()->AppendLightmaps(std::vector<LightmapData>(1));

    const LogCapture log;
    LoadLevelAsync("", 2, LevelLoadMode::Add, true);
    GetPreloadManager().WaitForAllOperations();
    EXPECT_THAT(log.Messages(), IsEmpty());
    EXPECT_EQ(FindObjectsOfClass(ClassID::LightmapSettings, nullptr), 1);
    EXPECT_THAT(GetLightmapSettings()->GetLightmaps(), SizeIs(1));
}

TEST_F(BuiltContentTest, AnAddedLevelsRenderersNameItsLightmapsWhereTheyFollowTheScenes)
{
    const std::string overlay = "Content/Scenes/Overlay.scene.yaml";
    std::string scene = m_Folder.Read(overlay);
    scene += R"(
  - m_Name: Lit
    components: [Transform: {}, MeshRenderer: { m_LightmapIndex: 1 }]
  - m_Name: Unlit
    components: [Transform: {}, MeshRenderer: {}]
  - m_Name: Last
    components: [Transform: {}, MeshRenderer: { m_LightmapIndex: 251 }]
)";
    m_Folder.Write(overlay, scene);
    Build();
    StartPlayer();
    LoadLevel("Stage");
    GetLightmapSettings()->AppendLightmaps(std::vector<LightmapData>(3));

    LoadLevelAsync("", 2, LevelLoadMode::Add, true);
    GetPreloadManager().WaitForAllOperations();
    const auto lightmapIndexOf = [](std::string_view name) {
        return FindActiveTransformWithPath(name)->GetGameObject()->QueryComponent<MeshRenderer>()->GetLightmapIndex();
    };
    EXPECT_THAT(GetLightmapSettings()->GetLightmaps(), SizeIs(5));
    EXPECT_EQ(lightmapIndexOf("Lit"), 4);
    EXPECT_EQ(lightmapIndexOf("Unlit"), BaseRenderer::kNoLightmap);
    // 254 would name no lightmap that a scene can hold.
    EXPECT_EQ(lightmapIndexOf("Last"), BaseRenderer::kNoLightmap);
}

TEST_F(LevelLoadingThreadTest, ALevelIsReadInTheBackgroundAndWaitsUntilItMayActivate)
{
    const auto operation = LoadLevelAsync("", 1, LevelLoadMode::Replace, false);
    operation->SetAllowActivation(false);
    RunFramesUntil([&] { return operation->GetProgress() >= 0.9f; });
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(IsLoadingLevel());
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.9f) << "read, and waiting to activate";
    EXPECT_NE(FindHolder("Logo"), nullptr);

    operation->SetAllowActivation(true);
    RunFramesUntil([&] { return operation->IsDone(); });
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_THAT(FindHolder("Lane")->m_ReadingThread, Not(AnyOf(std::thread::id(), std::this_thread::get_id())));
}

TEST_F(LevelLoadingThreadTest, ALevelOutsideTheBuildIsRefused)
{
    EXPECT_EQ(LoadLevelAsync("", 3, LevelLoadMode::Replace, true), nullptr);
    EXPECT_EQ(LoadLevelAsync("Credits", -1, LevelLoadMode::Replace, true), nullptr);
    const char* const advice =
        "couldn't be loaded because it has not been added to the build settings.\nTo add a level "
        "to the build settings use the menu File->Build Settings...";
    EXPECT_THAT(m_Log.Errors(),
                ElementsAre(Format("Level '' (3) %s", advice), Format("Level 'Credits' (-1) %s", advice)));
}

TEST_F(LevelLoadingThreadTest, ALevelOfTheBuildWhoseFileIsGoneNamesTheFile)
{
    std::filesystem::remove(m_Folder.Path("level0"));
    EXPECT_EQ(LoadLevelAsync("Stage", -1, LevelLoadMode::Replace, true), nullptr);
    EXPECT_THAT(m_Log.Errors(), ElementsAre("Level 'Stage' (1) couldn't be loaded because its file " +
                                            m_Folder.Path("level0") + " is missing"));
}

TEST_F(LevelLoadingThreadTest, AResourceLoadsWithItsDependenciesAndGoesWhenNothingHoldsIt)
{
    const auto any = [](Object& asset) { return &asset; };
    EXPECT_EQ(GetResourceManager()->Load("Menu", any), nullptr);
    Object* frame = GetResourceManager()->Load("MENU/Frame", any);
    ASSERT_NE(frame, nullptr);

    frame->SetHideFlags(HideFlags::DontSave);
    UnloadUnusedAssets();
    EXPECT_THAT(ListLoadedSwatches(), ElementsAre("Blue", "Cyan", "Frame", "Green", "Red"));

    frame->SetHideFlags(HideFlags::None);
    const int loadedBefore = FindObjectsOfClass(ClassID::Object, nullptr);
    testing::internal::CaptureStdout();
    UnloadUnusedAssets();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_THAT(ListLoadedSwatches(), ElementsAre("Green", "Red"));
    // The drop over the run, then what is left.
    const int loadedAfter = FindObjectsOfClass(ClassID::Object, nullptr);
    EXPECT_THAT(printed, HasSubstr(Format("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: "
                                          "%d.\nTotal: ",
                                          loadedBefore - loadedAfter, loadedAfter)));
    EXPECT_GT(loadedBefore - loadedAfter, 0);
    // Then the times of the whole run and of its four steps.
    const char* const ms = "[0-9]+\\.[0-9]{6} ms";
    EXPECT_THAT(printed,
                ContainsRegex(Format("Total: %s \\(FindLiveObjects: %s CreateObjectMapping: %s MarkObjects: %s  "
                                     "DeleteObjects: %s\\)\n\n$",
                                     ms, ms, ms, ms, ms)));
    EXPECT_NE(GetResourceManager()->Load("menu/frame", any), nullptr);
}

// Its name sorts otherwise in lower case than as written, so its record of dependencies is stored out of the order of
// the identities the player gives.
TEST_F(LevelLoadingThreadTest, AResourceNamedInLowerCaseLoadsWithItsDependenciesToo)
{
    const auto any = [](Object& asset) { return &asset; };
    ASSERT_NE(GetResourceManager()->Load("Menu/backdrop", any), nullptr);
    EXPECT_THAT(ListLoadedSwatches(), ElementsAre("Blue", "Cyan", "Green", "Red", "backdrop"));
}

namespace
{
// A texture kind on the per-frame list that writes down the passes it is given.
class ListedRecorder final : public ListedTexture
{
public:
    explicit ListedRecorder(Texture2D& texture) : m_Texture(texture) { isActive = true; }

    Texture& GetTexture() override { return m_Texture; }
    void UpdateFrame() override { calls.push_back("update"); }
    void LevelLoaded() override { calls.push_back("level"); }
    void Stop() override { calls.push_back("stop"); }

    std::vector<std::string> calls;

private:
    Texture2D& m_Texture;
};
} // namespace

TEST_F(LevelLoadingThreadTest, ListedTexturesHearOfEachLoadedLevelAndEachFrame)
{
    auto* texture = CreateObject<Texture2D>();
    texture->ResetDefaults();
    ListedRecorder listed(*texture);
    AddListedTexture(listed);

    LoadLevel("Stage");
    EXPECT_THAT(listed.calls, ElementsAre("level"));
    PlayerLoop();
    EXPECT_THAT(listed.calls, ElementsAre("level", "update"));
    RemoveListedTexture(listed);
}
