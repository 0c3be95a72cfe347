#include "Player/GlobalManagers.h"

#include "Assets/Files/PersistentManager.h"
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Assets/Resources/ResourceManager.h"
#include "Core/ColorSpace.h"
#include "Graphics/Cameras/SceneSettings.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/Textures/Texture.h"
#include "Navigation/NavMeshLayers.h"
#include "Navigation/NavMeshSettings.h"
#include "Objects/GameObject.h"
#include "Objects/LoadedObjectLists.h"
#include "Objects/Managers/CursorRecord.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/Tags.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Settings/LightmapSettings.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Objects/Settings/QualitySettings.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/Transfers.h"
#include "Platform/DeviceInfo.h"
#include "Platform/Displays/DisplayManager.h"
#include "Platform/Displays/GlesSupport.h"
#include "Platform/Displays/MainDisplay.h"
#include "Platform/PlayerPreferences.h"
#include "Platform/PreferencesStore.h"
#include "Platform/ScreenManager.h"
#include "Player/GfxDeviceSetup.h"
#include "Player/GraphicsStartup.h"
#include "Player/VeltoView.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/OffscreenVideo.h"

#include <gmock/gmock.h>

#include <set>

using namespace testing;

using GlobalManagersTest = BuiltContentTest;

TEST_F(GlobalManagersTest, StoredSettingsAreRepairedAsTheyLoad)
{
    m_Folder.Write("Content/Settings.yaml", R"(
BuildSettings: { levels: [Scenes/Title], enableDynamicBatching: false }
PlayerSettings: { targetResolution: 1, m_RenderingPath: 7, allowedAutorotateToLandscapeLeft: false, m_ActiveColorSpace: 5,
                  defaultCursor: Art/Cursor, cursorHotspot: { x: 3, y: 4 } }
QualitySettings:
  m_CurrentQuality: 9
  m_QualitySettings: [{}, { antiAliasing: 5, shadowCascades: 3, blendWeights: 9, shadowDistance: -1, lodBias: .nan,
                            shadows: 7, vSyncCount: -1, maximumLODLevel: 9 }]
)");
    m_Folder.Write("Content/Art/Cursor.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    m_Folder.Write("Content/Art/Cursor.texture.yaml", "source: Cursor.svg\n");
    Build();
    StartPlayer();

    const PlayerSettings& player = *GetPlayerSettings();
    EXPECT_EQ(player.GetOptions().targetResolution, 6);
    EXPECT_EQ(player.GetOptions().renderingPath, 2);
    EXPECT_EQ(player.GetOptions().iPhoneBundleIdentifier, "com.Company.ProductName");
    EXPECT_TRUE(player.GetAutoRotationAllowed(AutoRotation::LandscapeRight));
    EXPECT_FALSE(player.GetAutoRotationAllowed(AutoRotation::LandscapeLeft));
    // Linear was asked for (past the last space), but a device without sRGB rendering works in gamma.
    EXPECT_EQ(player.GetOptions().activeColorSpace, ColorSpace::Linear);
    EXPECT_EQ(GetActiveGraphicsSetting(), ColorSpace::Gamma);
    // The cursor the settings name is the default one from the graphics start, which the game runs once the
    // settings are preloaded (here the engine started before them).
    PlayerSettings::PostInitializeClass();
    ASSERT_NE(GetCursorRecord(), nullptr);
    EXPECT_EQ(GetCursorRecord()->defaultCursor.texture, player.GetOptions().defaultCursor.GetInstanceID());
    EXPECT_NE(GetCursorRecord()->defaultCursor.texture, kNoInstanceID);
    EXPECT_EQ(GetCursorRecord()->defaultCursor.hotspotX, 3.0f);
    EXPECT_EQ(GetCursorRecord()->defaultCursor.hotspotY, 4.0f);

    const QualitySetting& level = GetQualitySettings()->GetCurrent();
    EXPECT_EQ(GetQualitySettings()->GetCurrentIndex(), 1);
    EXPECT_THAT((std::tuple{level.antiAliasing, level.shadowCascades, level.blendWeights}), FieldsAre(4, 2, 4));
    EXPECT_THAT((std::array{level.shadowDistance, level.lodBias}), Each(0.0f));
    EXPECT_THAT((std::tuple{level.shadows, level.vSyncCount, level.maximumLODLevel}), FieldsAre(2, 0, 7));
    EXPECT_EQ(GetQualitySettings()->GetMaximumLODLevel(), 7);
    EXPECT_EQ(GetBuildSettings()->GetNumericVersion(), 0x04208004u);
    EXPECT_FALSE(GetBuildSettings()->IsDynamicBatchingEnabled());
}

// What a file leaves out keeps its default; the other old resolution number and a path below the first are mended.
TEST_F(GlobalManagersTest, PlayerSettingsLeftOutKeepTheirDefaults)
{
    m_Folder.Write("Content/Settings.yaml", R"(
BuildSettings: { levels: [Scenes/Title] }
PlayerSettings: { targetResolution: 2, m_RenderingPath: -3, m_SupportedAspectRatios: { Others: false } }
)");
    Build();
    StartPlayer();

    const PlayerSettings& player = *GetPlayerSettings();
    const PlayerOptions& options = player.GetOptions();
    EXPECT_EQ(options.targetResolution, 0);
    EXPECT_EQ(options.renderingPath, 0);
    EXPECT_THAT(
        (std::tuple{options.defaultScreenOrientation, options.accelerometerFrequency, options.targetGlesGraphics}),
        FieldsAre(0, 60, 1));
    const AspectRatios& ratios = options.supportedAspectRatios;
    EXPECT_THAT((std::array{ratios.fourToThree, ratios.fiveToFour, ratios.sixteenToTen, ratios.sixteenToNine,
                            options.use32BitDisplayBuffer, options.useOSAutorotation, options.enableHWStatistics,
                            options.gpuSkinning}),
                Each(true));
    EXPECT_THAT((std::array{ratios.others, options.use24BitDepthBuffer, options.runInBackground,
                            options.overrideIPodMusic, options.prepareIOSForRecording}),
                Each(false));
    EXPECT_TRUE(GetBuildSettings()->IsDynamicBatchingEnabled());

    const LogCapture log;
    for (const AutoRotation rotation : {AutoRotation::Portrait, AutoRotation::PortraitUpsideDown,
                                        AutoRotation::LandscapeRight, AutoRotation::LandscapeLeft})
        EXPECT_TRUE(player.GetAutoRotationAllowed(rotation));
    EXPECT_FALSE(player.GetAutoRotationAllowed(static_cast<AutoRotation>(4)));
    EXPECT_THAT(log.Errors(), ElementsAre("orientation out of range"));
}

// A stored list without levels gets the default one.
TEST_F(GlobalManagersTest, AStoredEmptyListOfQualityLevelsGetsTheDefaultLevel)
{
    m_Folder.Write("Content/Settings.yaml", R"(
BuildSettings: { levels: [Scenes/Title] }
QualitySettings: { m_CurrentQuality: 3, m_QualitySettings: [] }
)");
    Build();
    StartPlayer();
    EXPECT_EQ(GetQualitySettings()->GetCurrentIndex(), 0);
    EXPECT_EQ(GetQualitySettings()->GetCurrent().name, "Good");
}

// Each field of every stored level is brought into its range, whichever level is chosen.
TEST_F(GlobalManagersTest, EveryStoredLevelIsBroughtIntoRange)
{
    m_Folder.Write("Content/Settings.yaml", R"(
BuildSettings: { levels: [Scenes/Title] }
QualitySettings:
  m_QualitySettings:
  - { pixelLightCount: -3, shadowResolution: 5, shadowProjection: 2, textureQuality: 12, anisotropicTextures: 4,
      antiAliasing: 16, shadowCascades: 0, blendWeights: 0 }
  - { shadowResolution: -1, shadowProjection: -1, textureQuality: -1, anisotropicTextures: -1, antiAliasing: 3,
      blendWeights: 3 }
)");
    Build();
    OpenPlayerPreferencesAt(m_Folder.Path("preferences"));
    StartPlayer();
    QualitySettings& quality = *GetQualitySettings();

    using Fields = std::array<int, 8>;
    const auto fieldsOf = [](const QualitySetting& level) {
        return Fields{level.pixelLightCount,     level.shadowResolution, level.shadowProjection, level.textureQuality,
                      level.anisotropicTextures, level.antiAliasing,     level.shadowCascades,   level.blendWeights};
    };
    for (const auto& [chosen, expected] :
         {std::pair{0, Fields{0, 3, 1, 10, 3, 8, 1, 1}}, {1, {0, 0, 0, 0, 0, 2, 1, 2}}})
    {
        GetPlayerPreferences()->SetInt(kGraphicsQualityPreference, chosen);
        quality.OnLoaded(LoadMode::Default);
        EXPECT_EQ(fieldsOf(quality.GetCurrent()), expected) << chosen;
    }
    ClosePlayerPreferences();
}

// The stripped build's lowest level of detail is a floor under the level's own limit (a ceiling would be the level's
// own limit, below).
TEST_F(GlobalManagersTest, TheStrippedLevelOfDetailRaisesTheLevelsLimit)
{
    m_Folder.Write("Content/Settings.yaml", R"(
BuildSettings: { levels: [Scenes/Title] }
QualitySettings: { m_StrippedMaximumLODLevel: 2, m_QualitySettings: [{ maximumLODLevel: 1 }] }
)");
    Build();
    StartPlayer();
    EXPECT_EQ(GetQualitySettings()->GetCurrent().maximumLODLevel, 1);
    EXPECT_EQ(GetQualitySettings()->GetMaximumLODLevel(), 2);
}

// A stored choice of level below the list is its first level, with no saved choice to take its place.
TEST_F(GlobalManagersTest, AStoredLevelBelowTheListIsTheFirst)
{
    m_Folder.Write("Content/Settings.yaml", R"(
BuildSettings: { levels: [Scenes/Title] }
QualitySettings: { m_CurrentQuality: -4, m_QualitySettings: [{ name: Low }, { name: High }] }
)");
    Build();
    StartPlayer();
    EXPECT_EQ(GetQualitySettings()->GetCurrentIndex(), 0);
    EXPECT_EQ(GetQualitySettings()->GetCurrent().name, "Low");
}

// The main surface multisamples as the current level says once the first level runs, at most four times; before,
// as its caller asks.
TEST_F(GlobalManagersTest, TheMainSurfaceTakesTheLevelsSamplesOnceTheGameRunsAtMostFour)
{
    m_Folder.Write("Content/Settings.yaml", R"(
BuildSettings: { levels: [Scenes/Title] }
QualitySettings: { m_QualitySettings: [{ antiAliasing: 8 }, { antiAliasing: 2 }] }
)");
    Build();
    OpenPlayerPreferencesAt(m_Folder.Path("preferences"));
    StartPlayer();
    QualitySettings& quality = *GetQualitySettings();
    EXPECT_EQ(GetAntiAliasingSamples(1), 1);
    SetEngineStarted(true);
    for (const auto& [chosen, samples] : {std::pair{0, 4}, {1, 2}})
    {
        GetPlayerPreferences()->SetInt(kGraphicsQualityPreference, chosen);
        quality.OnLoaded(LoadMode::Default);
        EXPECT_EQ(GetAntiAliasingSamples(1), samples) << chosen;
    }

    // The main view rebuilds its surface when the level's samples are no longer the surface's.
    HoldOffscreenVideo();
    MainDisplay display;
    ASSERT_EQ(display.Open("Samples test", true, {16, 16}), "");
    CreateScreenManager();
    GetScreenManager()->SetNativeSize(16, 16);
    SetGraphicsUp(true);
    ASSERT_TRUE(GetGLESCapabilities().isMultisampleSupported) << "the offscreen context multisamples";
    VeltoView view;
    const VeltoRenderingSurface& surface = DisplayManager::Instance()->GetMainDisplay().GetSurface();
    for (const auto& [chosen, samples] : {std::pair{1, 2}, {0, 4}})
    {
        GetPlayerPreferences()->SetInt(kGraphicsQualityPreference, chosen);
        quality.OnLoaded(LoadMode::Default);
        view.RecreateGLESSurfaceIfNeeded();
        EXPECT_EQ(surface.msaaSamples, samples) << chosen;
    }
    SetGraphicsUp(false);
    DestroyScreenManager();
    SetEngineStarted(false);
    ClosePlayerPreferences();
}

// The settings choose linear before any device runs, which leaves gamma; the device's start decides again by its
// sRGB support, and the settings then answer what it decided.
TEST_F(GlobalManagersTest, TheDeviceStartChoosesTheColourSpaceByItsSRGBSupport)
{
    m_Folder.Write("Content/Settings.yaml", R"(
BuildSettings: { levels: [Scenes/Title] }
PlayerSettings: { m_ActiveColorSpace: 1 }
)");
    Build();
    StartPlayer();
    EXPECT_EQ(GetActiveGraphicsSetting(), ColorSpace::Gamma);

    HoldOffscreenVideo();
    MainDisplay display;
    ASSERT_EQ(display.Open("Colour space test", true, {16, 16}), "");
    const bool hasSRGB = HasGLExtension("GL_EXT_sRGB") && HasGLExtension("GL_NV_sRGB_formats");
    const ColorSpace expected = hasSRGB ? ColorSpace::Linear : ColorSpace::Gamma;
    // The device's choice replaces whatever was chosen before it.
    SetActiveGraphicsSetting(hasSRGB ? ColorSpace::Gamma : ColorSpace::Linear);
    ASSERT_TRUE(InitializeGfxDevice());
    EXPECT_EQ(IsLinearColorSpaceSupported(), hasSRGB);
    EXPECT_EQ(GetActiveGraphicsSetting(), expected);
    EXPECT_EQ(GetPlayerSettings()->GetActiveColorSpace(), expected);

    // Once chosen, the active colour space is what the settings answer, whatever their own choice and support.
    SetActiveGraphicsSetting(hasSRGB ? ColorSpace::Gamma : ColorSpace::Linear);
    EXPECT_NE(GetPlayerSettings()->GetActiveColorSpace(), expected);
    CleanupGfxDevice();

    // The start works out light pre-pass support from what the device can do and the memory the system has,
    // replacing whatever was there.
    ASSERT_TRUE(InitializeGfxDevice());
    GraphicsCaps asked = GetGraphicsCaps();
    asked.ComputeLightPrePassSupport(GetPhysicalMemoryMB());
    CleanupGfxDevice();
    GetGraphicsCaps().hasPrePassRenderLoop = !asked.hasPrePassRenderLoop;
    ASSERT_TRUE(InitializeGfxDevice());
    EXPECT_EQ(GetGraphicsCaps().hasPrePassRenderLoop, asked.hasPrePassRenderLoop);
    CleanupGfxDevice();
    SetLinearColorSpaceSupported(false);
}

// The graphics start sizes the main screen's rendering by the player settings and builds its surface in their formats,
// ready to draw into: graphics are up, screenshots are allowed and the whole target is the viewport.
TEST_F(GlobalManagersTest, TheGraphicsStartBuildsTheMainScreenAsThePlayerSettingsSay)
{
    m_Folder.Write("Content/Settings.yaml", R"(
BuildSettings: { levels: [Scenes/Title] }
PlayerSettings: { targetResolution: 5, use32BitDisplayBuffer: false, use24BitDepthBuffer: true }
)");
    Build();
    StartPlayer();
    HoldOffscreenVideo();
    MainDisplay display;
    ASSERT_EQ(display.Open("Graphics start test", true, {48, 64}), "");
    CreateScreenManager();
    ASSERT_TRUE(InitGLESContext());
    EXPECT_EQ(GetScreenManager()->GetWidth(), 320);
    EXPECT_EQ(GetScreenManager()->GetHeight(), 480);
    EXPECT_FALSE(DisplayManager::Instance()->Use32BitDisplayBuffer());
    EXPECT_TRUE(DisplayManager::Instance()->Use24BitDepthBuffer());

    ASSERT_FALSE(IsGraphicsUp());
    ASSERT_TRUE(InitGLESSurface());
    const VeltoRenderingSurface& surface = DisplayManager::Instance()->GetMainDisplay().GetSurface();
    EXPECT_TRUE(IsGraphicsUp());
    EXPECT_TRUE(surface.allowScreenshot);
    EXPECT_FALSE(surface.use32bitColor);
    EXPECT_TRUE(surface.use24bitDepth);
    EXPECT_EQ(surface.targetW, 320u);
    EXPECT_EQ(surface.targetH, 480u);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_THAT(viewport, ElementsAre(0, 0, 320, 480));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), GetMainTargetFramebuffer(surface));
    SetScreenshotOperations({});
    SetTargetFramebufferListener(nullptr);
    SetGraphicsUp(false);
    DestroyScreenManager();
}

// One sample a pixel is no multisampling at all.
TEST_F(GlobalManagersTest, AStoredSingleSampleMeansNoAntiAliasing)
{
    m_Folder.Write("Content/Settings.yaml", R"(
BuildSettings: { levels: [Scenes/Title] }
QualitySettings: { m_QualitySettings: [{ antiAliasing: 1 }] }
)");
    Build();
    StartPlayer();
    EXPECT_EQ(GetQualitySettings()->GetCurrent().antiAliasing, 0);
}

// The saved choice of level wins over the stored one, within the list, and its texture settings are applied.
TEST_F(GlobalManagersTest, TheSavedQualityLevelIsTakenWithinTheListAndApplied)
{
    const int limit = GetMasterTextureLimit();
    const int anisotropy = GetAnisotropicFilteringMode();
    OpenPlayerPreferencesAt(m_Folder.Path("preferences"));
    GetPlayerPreferences()->SetInt(kGraphicsQualityPreference, 0);
    StartPlayer();
    QualitySettings& quality = *GetQualitySettings();
    EXPECT_EQ(quality.GetCurrent().name, "Fastest");
    EXPECT_EQ(GetMasterTextureLimit(), 1);
    EXPECT_EQ(GetAnisotropicFilteringMode(), 0);

    for (const auto& [saved, name, anisotropicTextures] :
         {std::tuple{9, "Fantastic", 2}, {-2, "Fastest", 0}, {4, "Beautiful", 2}})
    {
        GetPlayerPreferences()->SetInt(kGraphicsQualityPreference, saved);
        quality.OnLoaded(LoadMode::Default);
        EXPECT_EQ(quality.GetCurrent().name, name) << saved;
        EXPECT_EQ(GetAnisotropicFilteringMode(), anisotropicTextures) << saved;
    }

    // The default levels grow from the cheapest to the finest; the two finest smooth their edges.
    const std::tuple<int, const char*, int, float, int, int, int> defaults[] = {
        {0, "Fastest", 0, 15, 4, 0, 1}, {1, "Fast", 0, 20, 16, 0, 2},        {2, "Simple", 1, 20, 64, 0, 2},
        {3, "Good", 2, 40, 256, 0, 2},  {4, "Beautiful", 3, 70, 1024, 2, 4}, {5, "Fantastic", 4, 150, 4096, 2, 4},
    };
    for (const auto& [saved, name, pixelLights, shadowDistance, raycastBudget, samples, bones] : defaults)
    {
        GetPlayerPreferences()->SetInt(kGraphicsQualityPreference, saved);
        quality.OnLoaded(LoadMode::Default);
        const QualitySetting& level = quality.GetCurrent();
        EXPECT_EQ(std::tuple(level.name, level.pixelLightCount, level.shadowDistance, level.particleRaycastBudget,
                             level.antiAliasing, level.blendWeights),
                  std::tuple(name, pixelLights, shadowDistance, raycastBudget, samples, bones));
    }
    EXPECT_EQ(GetMasterTextureLimit(), 0);
    ClosePlayerPreferences();
    SetMasterTextureLimit(limit, false);
    SetAnisotropicFilteringMode(anisotropy);
}

// Managers that store nothing of their own still come from the files: the graphics settings from the main data, and
// level managers that a scene lists from the level.
TEST_F(GlobalManagersTest, ManagersWithoutFieldsOfTheirOwnLoadFromTheirFiles)
{
    m_Folder.Write("Content/Scenes/Bare.scene.yaml", "managers: { SceneSettings: {}, HaloManager: {} }\n");
    m_Folder.Write("Content/Settings.yaml", "BuildSettings: { levels: [Scenes/Bare] }\n");
    Build();
    StartPlayer();
    for (const auto& [slot, name] : {std::pair{ManagerSlot::GraphicsSettings, "GraphicsSettings"},
                                     {ManagerSlot::SceneSettings, "SceneSettings"},
                                     {ManagerSlot::HaloManager, "HaloManager"}})
    {
        const Object* manager = GetManagerPtrFromContext(slot);
        ASSERT_NE(manager, nullptr) << name;
        EXPECT_EQ(manager->GetClassName(), name);
        EXPECT_STREQ(manager->GetName(), name);
        EXPECT_GT(manager->GetInstanceID(), 0) << name << " was made, not loaded";
    }
}

TEST_F(GlobalManagersTest, MissingManagersFailThePreloadButAreMadeByTheFullLoad)
{
    EXPECT_EQ(PreloadGlobalManagers("absent"), "Could not preload global game manager #0");
    EXPECT_EQ(PlayerLoadGlobalManagers("absent"), "");
    EXPECT_STREQ(GetManagerPtrFromContext(ManagerSlot::TagManager)->GetName(), "TagManager");
    EXPECT_EQ(LayerNumberToString(0), "Default");
    EXPECT_EQ(GetQualitySettings()->GetCurrent().name, "Good");
    EXPECT_EQ(GetBuildSettings()->GetLevelFileName(0), "mainData");

    // The files read from now on number their objects past the low IDs that the loaded game keeps.
    EXPECT_GT(GetPersistentManager().InstanceIDForPathAndPathID("later", 1), 10000);

    CreateObject<BuildSettings>();
    DestroySingleObject(GetQualitySettings());
    EXPECT_EQ(ValidateGlobalManagers(), " Too many instances of BuildSettings Missing QualitySettings");
}

// Each of the five slots that the preload fills takes its manager from the global data file (here the input's class is
// not registered, so its slot stays empty); no other slot is filled.
TEST_F(GlobalManagersTest, ThePreloadFillsItsFiveSlotsFromTheGlobalFileAndNoOthers)
{
    EXPECT_EQ(PreloadGlobalManagers(kMainDataFileName), "");
    const std::set<ManagerSlot> preloaded = {ManagerSlot::PlayerSettings, ManagerSlot::InputManager,
                                             ManagerSlot::BuildSettings, ManagerSlot::GraphicsSettings,
                                             ManagerSlot::QualitySettings};
    for (std::size_t number = 0; number < kManagerCount; ++number)
    {
        const auto slot = static_cast<ManagerSlot>(number);
        const Object* manager = GetManagerPtrFromContext(slot);
        const bool registered = GetManagerContext().managerClassIDs[number] != ClassID::Undefined;
        ASSERT_EQ(manager != nullptr, registered && preloaded.contains(slot)) << number;
        if (manager != nullptr)
        {
            EXPECT_EQ(manager->GetClassID(), GetManagerContext().managerClassIDs[number]) << number;
        }
    }
}

// A level's file holds scene objects where the global one holds managers: the preload takes none of them, and the
// full load makes every global manager afresh. Loading them a second time finds each twice and says so.
TEST_F(GlobalManagersTest, AFileOfSceneObjectsGivesNoManagers)
{
    const std::string level = "level0";
    ASSERT_GT(GetPersistentManager().ClassIDForPathAndPathID(level, 1), ClassID::Undefined);
    EXPECT_EQ(PreloadGlobalManagers(level), "Could not preload global game manager #0");
    EXPECT_EQ(PlayerLoadGlobalManagers(level), "");
    for (const auto& [slot, name] : {std::pair{ManagerSlot::PlayerSettings, "PlayerSettings"},
                                     {ManagerSlot::GraphicsSettings, "GraphicsSettings"},
                                     {ManagerSlot::QualitySettings, "QualitySettings"}})
    {
        const Object* manager = GetManagerPtrFromContext(slot);
        ASSERT_NE(manager, nullptr) << name;
        EXPECT_STREQ(manager->GetName(), name);
    }

    const std::string twice = PlayerLoadGlobalManagers(level);
    EXPECT_THAT(twice, StartsWith("PlayerLoadGlobalManagers:  Too many instances of PlayerSettings Too many instances "
                                  "of TagManager"));
    EXPECT_THAT(twice, EndsWith("\n"));
}

// The build knows the stored form of each class it holds, and no other; levels past its list have no names.
TEST_F(GlobalManagersTest, TheBuildKnowsItsClassesAndOnlyItsLevels)
{
    StartPlayer();
    const BuildSettings& build = *GetBuildSettings();

    EXPECT_NE(build.GetClassHash(ClassID::Transform), 0u);
    EXPECT_NE(build.GetClassHash(ClassID::Transform), build.GetClassHash(ClassID::GameObject));
    EXPECT_EQ(build.GetClassHash(ClassID{9999}), 0u);
    for (const int outside : {-1, build.GetLevelCount()})
        EXPECT_EQ(build.GetLevelFileName(outside) + build.GetLevelName(outside), "") << outside;
    EXPECT_EQ(build.GetLevelIndex("no such level"), -1);
}

// A level's managers: a second one of a class is reported and the first kept; a missing one is made.
TEST_F(GlobalManagersTest, ALevelWithTwoManagersOfAClassKeepsOneAndSaysSo)
{
    StartPlayer();
    Object* first = GetManagerPtrFromContext(ManagerSlot::SceneSettings);
    ASSERT_NE(first, nullptr);
    Object* second = CreateObject<SceneSettings>();
    DestroySingleObject(GetManagerPtrFromContext(ManagerSlot::HaloManager));
    const LogCapture log;
    LoadedObjectLists nothing(MemoryLabel::Serialization);
    LoadManagersFromLoadedObjects(nothing);
    EXPECT_THAT(log.Errors(), ElementsAre("Multiple managers are loaded of type: SceneSettings"));
    Object* kept = GetManagerPtrFromContext(ManagerSlot::SceneSettings);
    EXPECT_TRUE(kept == first || kept == second);
    ASSERT_NE(GetManagerPtrFromContext(ManagerSlot::HaloManager), nullptr);
    EXPECT_STREQ(GetManagerPtrFromContext(ManagerSlot::HaloManager)->GetName(), "HaloManager");
    DestroySingleObject(kept == first ? second : first);
}

TEST_F(GlobalManagersTest, LightmapsPastTheLimitAreReportedAndLeftOut)
{
    StartPlayer();
    const LogCapture log;
    GetLightmapSettings()->AppendLightmaps(std::vector<LightmapData>(250));
    GetLightmapSettings()->AppendLightmaps(std::vector<LightmapData>(10));
    GetLightmapSettings()->AppendLightmaps(std::vector<LightmapData>(1));
    EXPECT_THAT(GetLightmapSettings()->GetLightmaps(), SizeIs(254));
    EXPECT_THAT(log.Errors(), ElementsAre("Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. "
                                          "Appending only 4 lightmaps. Objects that use lightmaps past that limit "
                                          "won't get proper lightmaps.",
                                          HasSubstr("Can't append 1 lightmaps, since that would exceed the 254 "
                                                    "lightmaps limit. Appending only 0 lightmaps.")));
}

// Appended lightmaps follow those there, in their order; past the limit only the first of them are taken.
TEST_F(GlobalManagersTest, AppendedLightmapsFollowInTheirOrder)
{
    StartPlayer();
    LightmapSettings& settings = *GetLightmapSettings();
    Object* marks[3] = {CreateObject<GameObject>(), CreateObject<GameObject>(), CreateObject<GameObject>()};
    const auto entry = [&](int mark) {
        LightmapData data;
        data.m_Lightmap = marks[mark];
        data.m_ThirdLightmap = marks[2 - mark];
        return data;
    };
    settings.AppendLightmaps(std::vector<LightmapData>{entry(0)});
    settings.AppendLightmaps(std::vector<LightmapData>{entry(1), entry(2)});
    ASSERT_THAT(settings.GetLightmaps(), SizeIs(3));
    for (int mark = 0; mark < 3; ++mark)
    {
        EXPECT_EQ(settings.GetLightmaps()[mark].m_Lightmap.Get(), marks[mark]) << mark;
        EXPECT_EQ(settings.GetLightmaps()[mark].m_ThirdLightmap.Get(), marks[2 - mark]) << mark;
    }
    const LogCapture log;
    settings.AppendLightmaps(std::vector<LightmapData>(250));
    settings.AppendLightmaps(std::vector<LightmapData>{entry(2), entry(0)});
    ASSERT_THAT(settings.GetLightmaps(), SizeIs(254));
    EXPECT_EQ(settings.GetLightmaps().back().m_Lightmap.Get(), marks[2]);
    for (Object* mark : marks)
        DestroySingleObject(mark);
}

// The stored form against bytes laid out by hand: the light probes, each entry's two lightmaps (the third is not
// stored), the mode, the colour space and the flag, padded to 4. Dual lightmaps in forward need the dual mode.
TEST_F(GlobalManagersTest, LightmapSettingsStoreTheirFieldsInOrder)
{
    StartPlayer();
    Object* probes = CreateObject<GameObject>();
    Object* lightmap = CreateObject<GameObject>();
    Object* indirect = CreateObject<GameObject>();
    const auto bytesOf = [](auto... values) {
        std::vector<std::uint8_t> bytes;
        const auto append = [&](const auto& value) {
            const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
            bytes.insert(bytes.end(), first, first + sizeof(value));
        };
        (append(values), ...);
        return bytes;
    };
    const auto stored = [&](std::int32_t mode, std::uint8_t dualInForward) {
        // Outside a file a reference is stored as its instance ID and a word of 0.
        std::vector<std::uint8_t> bytes =
            bytesOf(probes->GetInstanceID(), std::int32_t{0}, std::int32_t{2}, lightmap->GetInstanceID(),
                    std::int32_t{0}, indirect->GetInstanceID(), std::int32_t{0}, std::int32_t{0}, std::int32_t{0},
                    lightmap->GetInstanceID(), std::int32_t{0}, mode, std::int32_t{2});
        bytes.insert(bytes.end(), {dualInForward, 0, 0, 0});
        return bytes;
    };
    const auto read = [](LightmapSettings& settings, const std::vector<std::uint8_t>& bytes) {
        MemoryCacheReader source({bytes.data(), bytes.size()});
        BinaryReadTransfer transfer(source, 0, bytes.size(), kNoTransferFlags);
        settings.TransferRead(transfer);
        return transfer.End();
    };
    const auto write = [](LightmapSettings& settings) {
        dynamic_array<std::uint8_t> buffer;
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer transfer(sink, kNoTransferFlags);
        settings.TransferWrite(transfer);
        transfer.FinishWriting();
        return std::vector<std::uint8_t>(buffer.begin(), buffer.end());
    };
    // By default: no probes, no lightmaps, dual lightmaps in colour space 0, not in forward.
    auto& fresh = *CreateObject<LightmapSettings>();
    EXPECT_EQ(fresh.GetLightmapsMode(), LightmapsMode::Dual);
    EXPECT_FALSE(fresh.UseDualLightmapsInForward());
    EXPECT_EQ(write(fresh), bytesOf(std::int32_t{0}, std::int32_t{0}, std::int32_t{0}, std::int32_t{1}, std::int32_t{0},
                                    std::int32_t{0}));

    const std::vector<std::uint8_t> single = stored(0, 1);
    auto& settings = *CreateObject<LightmapSettings>();
    EXPECT_EQ(read(settings, single), single.size());
    EXPECT_EQ(settings.GetLightProbes(), probes);
    ASSERT_THAT(settings.GetLightmaps(), SizeIs(2));
    EXPECT_EQ(settings.GetLightmaps()[0].m_Lightmap.Get(), lightmap);
    EXPECT_EQ(settings.GetLightmaps()[0].m_IndirectLightmap.Get(), indirect);
    EXPECT_EQ(settings.GetLightmaps()[0].m_ThirdLightmap.GetInstanceID(), kNoInstanceID);
    EXPECT_EQ(settings.GetLightmaps()[1].m_Lightmap.GetInstanceID(), kNoInstanceID);
    EXPECT_EQ(settings.GetLightmaps()[1].m_IndirectLightmap.Get(), lightmap);
    EXPECT_EQ(settings.GetLightmapsMode(), LightmapsMode::Single);
    EXPECT_FALSE(settings.UseDualLightmapsInForward());
    EXPECT_EQ(write(settings), single);
    EXPECT_EQ(read(settings, stored(1, 1)), single.size());
    EXPECT_TRUE(settings.UseDualLightmapsInForward());
    read(settings, stored(1, 0));
    EXPECT_FALSE(settings.UseDualLightmapsInForward());

    for (Object* object : {probes, lightmap, indirect, static_cast<Object*>(&fresh), static_cast<Object*>(&settings)})
        DestroySingleObject(object);
}

TEST_F(GlobalManagersTest, BuiltinResourcesAreFoundByNameAndClass)
{
    InitializeBuiltinResources();
    const BuiltinResourceTable& table = GetBuiltinResourceTable();
    EXPECT_EQ(table.FindBuiltinResourceEntry("Arial.ttf", ClassID::Font)->pathID, 10102);
    EXPECT_EQ(table.FindBuiltinResourceEntry("Arial.ttf", ClassID::Material)->pathID, 10100);
    EXPECT_EQ(table.FindBuiltinResourceEntry("GameSkin/textfield hover.png", ClassID::Texture2D)->pathID, 11026);

    const LogCapture log;
    EXPECT_EQ(ResourceManager::GetBuiltinResource(ClassID::Shader, "Arial.ttf"), nullptr);
    EXPECT_EQ(ResourceManager::GetBuiltinResource(ClassID::Font, "Arial.ttf"), nullptr);

    // An object of another class where the font should be is no font.
    Object* intruder = CreateObjectFromClassID(ClassID::Texture2D,
                                               table.FindBuiltinResourceEntry("Arial.ttf", ClassID::Font)->instanceID);
    ASSERT_NE(intruder, nullptr);
    EXPECT_EQ(ResourceManager::GetBuiltinResource(ClassID::Font, "Arial.ttf"), nullptr);
    DestroySingleObject(intruder);
    EXPECT_THAT(log.Errors(), ElementsAre("The resource Arial.ttf could not be loaded from the resource file!",
                                          "The resource Arial.ttf could not be loaded from the resource file!"));
}

// Where the navigation's classes are registered, the last of the global slots is filled with the others.
class GlobalManagersWithNavigationTest : public BuiltContentTest
{
protected:
    void RegisterTestClasses() override
    {
        BuiltContentTest::RegisterTestClasses();
        RegisterNavigationClasses();
    }
};

TEST_F(GlobalManagersWithNavigationTest, TheLastGlobalManagerIsMadeWithTheOthers)
{
    EXPECT_EQ(PlayerLoadGlobalManagers("absent"), "");
    ASSERT_NE(GetNavMeshLayers(), nullptr);
    EXPECT_STREQ(GetNavMeshLayers()->GetName(), "NavMeshLayers");
}
