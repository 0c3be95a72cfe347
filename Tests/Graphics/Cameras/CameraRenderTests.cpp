/*
 * Renders whole frames through the fixture's RenderFrame and checks what comes out: the journal of
 * draws and messages, the device's viewport and shader values, pixels read back, and the state
 * left in the scene and managers. The journal is shared by renderers, probes and the fake texture
 * targets, so one list shows how their events interleave. TakeJournal empties it, so each check
 * sees only what was written since the last take. Probe reactions run code in the middle of a
 * frame, which is how tests destroy or disable objects while rendering is under way.
 */
#include "Graphics/Cameras/CameraTargets.h"
#include "Graphics/Cameras/RenderSettings.h"
#include "Graphics/Shaders/PassState.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/Managers/ManagerContext.h"
#include "Tests/Graphics/Cameras/CameraTest.h"

#include <limits>

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(CameraTest, CullingKeepsRenderersInsideTheFrustumOnCulledLayers)
{
    Camera& camera = MakeCamera("Camera");
    // Clears bit 8 alone, so "Hidden" on layer 8 is dropped although it stands in plain view.
    camera.SetCullingMask(~(1u << 8));
    MakeRenderer("Front", {0.0f, 0.0f, 5.0f});
    MakeRenderer("Behind", {0.0f, 0.0f, -5.0f});
    MakeRenderer("Beyond", {0.0f, 0.0f, 1005.0f});
    MakeRenderer("FarLeft", {-100.0f, 0.0f, 5.0f});
    MakeRenderer("Hidden", {0.0f, 0.0f, 6.0f}, CameraTests::kOpaque, 8);
    // Straddling the near plane still counts.
    MakeRenderer("Edge", {0.0f, 0.0f, 0.0f});
    RenderFrame();
    // A frame also journals messages, so this only asks that both are drawn. The exact set is
    // checked below on what Cull returns.
    EXPECT_THAT(TakeJournal(), testing::IsSupersetOf({"Draw Front", "Draw Edge"}));

    std::vector<RenderEntry> entries;
    std::vector<int> visible;
    // Cull is called by hand here, outside RenderFrame, so the test brackets it with the scene's
    // begin and end itself.
    GetRendererScene().BeginCameraRender();
    camera.Cull(entries, visible);
    GetRendererScene().EndCameraRender();
    std::vector<std::string> names;
    for (const RenderEntry& entry : entries)
        names.push_back(static_cast<Renderer*>(entry.renderer)->GetName());
    EXPECT_THAT(names, testing::UnorderedElementsAre("Front", "Edge"));
}

// The queue outranks distance: Cutout1 is the nearest renderer of all, yet it draws after Opaque5
// because its queue comes later. Distance decides only within a queue, and scene order only
// between equal distances.
TEST_F(CameraTest, QueuesDrawInOrderOpaqueFrontToBackTransparentBackToFrontTiesInSceneOrder)
{
    MakeCamera("Camera");
    MakeRenderer("Opaque5", {0.0f, 0.0f, 5.0f});
    MakeRenderer("Opaque2A", {0.0f, 0.0f, 2.0f});
    MakeRenderer("Glass3C", {0.0f, 0.0f, 3.0f}, CameraTests::kTransparent);
    // Off to the side but at the same depth as Opaque2A. A straight-line distance would be about
    // 2.02 and put it second; the expected tie shows that depth along the view counts.
    MakeRenderer("Opaque2B", {0.3f, 0.0f, 2.0f});
    MakeRenderer("Glass7", {0.0f, 0.0f, 7.0f}, CameraTests::kTransparent);
    MakeRenderer("Glass3D", {0.2f, 0.0f, 3.0f}, CameraTests::kTransparent);
    MakeRenderer("Sky", {0.0f, 0.0f, 9.0f}, CameraTests::kBackground);
    // The last opaque queue still draws front to back; a renderer's sorting fudge brings it nearer.
    MakeRenderer("Cutout4", {0.0f, 0.0f, 4.0f}, CameraTests::kLastOpaque);
    MakeRenderer("Cutout1", {0.0f, 0.0f, 1.0f}, CameraTests::kLastOpaque);
    // At 9 units it would be the first glass drawn. The fudge of 8 brings it in front of the pair
    // at 3, so it is drawn last.
    MakeRenderer("Glass9", {0.0f, 0.0f, 9.0f}, CameraTests::kTransparent).sortingFudge = 8.0f;
    RenderFrame();
    // Registration puts the newest first, so the scene order, and the order of ties, is the reverse of making.
    EXPECT_THAT(TakeJournal(), testing::IsSupersetOf({"Draw Sky"}));
    RenderFrame();
    std::vector<std::string> draws;
    for (const std::string& line : TakeJournal())
        if (line.starts_with("Draw"))
            draws.push_back(line);
    EXPECT_THAT(draws, ElementsAre("Draw Sky", "Draw Opaque2B", "Draw Opaque2A", "Draw Opaque5", "Draw Cutout1",
                                   "Draw Cutout4", "Draw Glass7", "Draw Glass3D", "Draw Glass3C", "Draw Glass9"));
}

TEST_F(CameraTest, SortingIsStableForEqualKeys)
{
    std::vector<RenderEntry> entries;
    // Even handles are transparent and odd ones opaque, all with the same distance, so only
    // stability can keep 1, 3, 5 and 0, 2, 4 in order. Handle 6 is transparent and farther away,
    // so it must pass the even ones although it was added last.
    for (int index = 0; index < 6; ++index)
        entries.push_back({nullptr, index, 0, index % 2 == 0 ? kTransparentQueue : kGeometryQueue, 1.0f});
    entries.push_back({nullptr, 6, 0, kTransparentQueue, 2.0f});
    SortRenderEntries(entries);
    std::vector<int> order;
    for (const RenderEntry& entry : entries)
        order.push_back(entry.sceneHandle);
    EXPECT_THAT(order, ElementsAre(1, 3, 5, 6, 0, 2, 4));
}

TEST_F(CameraTest, OneRenderSendsItsMessagesInOrder)
{
    Camera& camera = MakeCamera("Camera");
    BoxRenderer& box = MakeRenderer("Box", {0.0f, 0.0f, 5.0f});
    ProbeOf(box).wantsWillRender = true;
    // The probe's answer to GetWantedMessageMask changed after it was added, so the object has to
    // gather its mask again. "Plain" never asks, and hears no OnWillRenderObject.
    box.GetGameObject()->UpdateMessageMask();
    MakeRenderer("Plain", {0.0f, 1.0f, 5.0f});
    TakeJournal();

    RenderFrame();
    // Visibility is told between culling and OnPreRender, and OnWillRenderObject goes out before
    // the first draw. "Plain" comes before "Box" because the newer renderer is first in the scene
    // and both are at depth 5.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("OnPreCull Camera", "OnBecameVisible Plain", "OnBecameVisible Box", "OnPreRender Camera",
                            "OnWillRenderObject Box", "Draw Plain", "Draw Box", "OnPostRender Camera"));
    EXPECT_TRUE(box.IsVisibleInScene());

    // Seen again: no news of visibility.
    RenderFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("OnPreCull Camera", "OnPreRender Camera", "OnWillRenderObject Box",
                                           "Draw Plain", "Draw Box", "OnPostRender Camera"));

    // Out of view: told at the start of the next frame, before its cameras.
    box.GetGameObject()->GetTransform()->SetPosition({0.0f, 0.0f, -5.0f});
    RenderFrame();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("OnPreCull Camera", "OnPreRender Camera", "Draw Plain", "OnPostRender Camera"));
    // RenderFrame calls NotifyInvisible before the cameras run, and at that moment the last frame
    // had still seen the box. It therefore counts as visible until the next frame begins.
    EXPECT_TRUE(box.IsVisibleInScene());

    // A disabled camera renders nothing; nothing is seen.
    camera.SetEnabled(false);
    RenderFrame();
    // Only the box hears now: "Plain" was still seen by the previous frame. This frame sees
    // nothing, so "Plain" hears one frame later.
    EXPECT_THAT(TakeJournal(), ElementsAre("OnBecameInvisible Box"));
    EXPECT_FALSE(box.IsVisibleInScene());
    RenderFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("OnBecameInvisible Plain"));
}

TEST_F(CameraTest, ARendererDestroyedDuringTheRenderIsNotDrawnAndLeavesTheSceneAfterwards)
{
    MakeCamera("Camera");
    BoxRenderer& doomed = MakeRenderer("Doomed", {0.0f, 0.0f, 5.0f});
    BoxRenderer& killer = MakeRenderer("Killer", {0.0f, 0.0f, 4.0f});
    MakeRenderer("Last", {0.0f, 0.0f, 6.0f});
    ProbeOf(killer).wantsWillRender = true;
    killer.GetGameObject()->UpdateMessageMask();
    GameObject* doomedObject = doomed.GetGameObject();
    // The message arrives after culling, when "Doomed" is already listed for drawing. The reaction
    // holds the game object, and its destruction takes the renderer away in the middle of the
    // render.
    ProbeOf(killer).reactions["OnWillRenderObject"] = [doomedObject] { DestroyObjectImmediate(doomedObject); };
    RenderFrame();

    std::vector<std::string> draws;
    for (const std::string& line : TakeJournal())
        if (line.starts_with("Draw"))
            draws.push_back(line);
    // By distance "Doomed" would draw between these two. Its entry is skipped and the one behind
    // it is still drawn.
    EXPECT_THAT(draws, ElementsAre("Draw Killer", "Draw Last"));
    // The node is really gone after the frame, not left behind as a slot with a null renderer.
    EXPECT_EQ(GetRendererScene().GetNodeCount(), 2);
    for (const SceneNode& node : GetRendererScene().GetNodes())
        EXPECT_NE(node.renderer, nullptr);
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(CameraTest, OffscreenCamerasRenderFirstThenEachListByDepth)
{
    Camera& front = MakeCamera("Front");
    front.SetDepth(5.0f);
    Camera& back = MakeCamera("Back");
    back.SetDepth(-1.0f);
    Camera& mirror = MakeCamera("Mirror");
    // The greatest depth of all, yet this camera renders first: having a target texture puts it in
    // the offscreen list, and depth orders cameras only within their own list.
    mirror.SetDepth(10.0f);
    mirror.SetTargetTextureID(777);
    Camera& same = MakeCamera("SameDepth");
    same.SetDepth(5.0f);
    TakeJournal();

    RenderFrame();
    std::vector<std::string> culls;
    for (const std::string& line : TakeJournal())
        if (line.starts_with("OnPreCull"))
            culls.push_back(line);
    // "Front" and "SameDepth" tie at 5 and keep the order they were made in, unlike renderers,
    // whose ties run newest first.
    EXPECT_THAT(culls, ElementsAre("OnPreCull Mirror", "OnPreCull Back", "OnPreCull Front", "OnPreCull SameDepth"));

    // A camera that one before it disables during the frame is not rendered in it.
    ProbeOf(back).reactions["OnPreCull"] = [&] { front.SetEnabled(false); };
    RenderFrame();
    culls.clear();
    for (const std::string& line : TakeJournal())
        if (line.starts_with("OnPreCull"))
            culls.push_back(line);
    EXPECT_THAT(culls, ElementsAre("OnPreCull Mirror", "OnPreCull Back", "OnPreCull SameDepth"));
}

TEST_F(CameraTest, TheRenderSetsViewportClearAmbientFogAndVertexLights)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetNormalizedViewportRect({0.25f, 0.5f, 0.5f, 0.5f});
    camera.SetClearFlags(kClearSolidColor);
    camera.SetBackgroundColor({1.0f, 0.0f, 0.0f, 1.0f});
    BoxRenderer& box = MakeRenderer("Box", {0.0f, 0.0f, 5.0f});

    GameObject& settingsHolder = CreateGameObjectWithTransform("Settings");
    (void)settingsHolder;
    auto* settings = CreateObject<RenderSettings>();
    SetManagerInContext(ManagerSlot::RenderSettings, settings);
    settings->SetUseFog(true);
    settings->SetFogMode(kFogLinear);
    settings->SetLinearFogEnd(50.0f);
    settings->SetAmbientLight({0.1f, 0.2f, 0.3f, 1.0f});

    GameObject& sunObject = CreateGameObjectWithTransform("Sun");
    auto& sun = *static_cast<Light*>(AddComponent(sunObject, ClassID::Light));
    sun.SetType(kLightDirectional);
    sun.SetIntensity(0.5f);
    GameObject& lampObject = CreateGameObjectWithTransform("Lamp");
    lampObject.GetTransform()->SetPosition({0.0f, 3.0f, 5.0f});
    auto& lamp = *static_cast<Light*>(AddComponent(lampObject, ClassID::Light));
    lamp.SetRange(4.0f);
    GameObject& farLampObject = CreateGameObjectWithTransform("FarLamp");
    farLampObject.GetTransform()->SetPosition({0.0f, 30.0f, 5.0f});
    AddComponent(farLampObject, ClassID::Light);

    RenderFrame();
    // A quarter of 200 is 50 and half of 100 is 50, so the viewport starts at (50, 50) and
    // measures 100 x 50.
    EXPECT_EQ(Device().GetViewport(), (GfxViewport{50, 50, 100, 50}));
    // Only the camera's own rectangle is cleared, to its colour.
    EXPECT_TRUE(IsNearColor(ReadPixel(100, 75), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(100, 40), {0, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(40, 75), {0, 0, 0, 255}));
    const BuiltinParamIndices& at = BuiltinParamIndices::Get();
    const BuiltinShaderParams& block = Device().GetBuiltinParamValues();
    EXPECT_EQ(block.GetVector(at.ambient), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(Device().GetFogParams().mode, kFogLinear);
    EXPECT_EQ(Device().GetFogParams().end, 50.0f);
    EXPECT_EQ(GetGlobalFogMode(), kFogLinear);
    EXPECT_EQ(Fenwright::GetGlobalFogMode(), kFogLinear);

    // The sun first, then the lamp within range; the far lamp does not reach the box.
    // In view space: the lamp is 3 up and 5 in front, at eye z -5; the sun shines along +z, from eye +z.
    EXPECT_EQ(block.GetVector(at.lightPosition0 + 1), (std::array<float, 4>{0.0f, 3.0f, -5.0f, 1.0f}));
    // The fourth component tells the kinds apart: 0 for the sun's direction, 1 for the lamp's
    // position.
    EXPECT_EQ(block.GetVector(at.lightPosition0), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(block.GetVector(at.lightColor0), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0.5f}));
    // The lamp's range is 4: the last value is the range squared, 16, and the one before it is 25
    // divided by that.
    EXPECT_EQ(block.GetVector(at.lightAtten0 + 1), (std::array<float, 4>{-1.0f, 1.0f, 25.0f / 16.0f, 16.0f}));
    // Two lights reach the box, so the third slot must be black; a leftover colour there would
    // light it.
    EXPECT_EQ(block.GetVector(at.lightColor0 + 2), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}));

    // A light that does not light the renderer's layer is left out.
    lamp.SetCullingMask(~1u);
    // Clearing bit 0 excludes the default layer, which the box is on, so only the sun is counted.
    EXPECT_EQ(SetupVertexLights(box, ~0u), 1);
    // A range that is not positive, or no number at all, is none.
    for (const float range : {-5.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        lamp.SetRange(range);
        EXPECT_EQ(lamp.GetRange(), 0.0f) << range;
    }
    SetManagerInContext(ManagerSlot::RenderSettings, nullptr);
    // Checked with no render in between: this mode follows the settings slot at once. The one the
    // passes use is checked after the next render.
    EXPECT_EQ(GetGlobalFogMode(), kFogOff);
    // Without settings a camera's render turns the scene's fog off for the passes too.
    RenderFrame();
    EXPECT_EQ(Fenwright::GetGlobalFogMode(), kFogOff);
}

namespace
{
// Render textures by name; the camera only passes their addresses on, so they are bytes standing in for them.
class NamedTargets final : public CameraTargets
{
public:
    RenderTexture* Resolve(InstanceID texture) override { return texture == 777 ? Texture("Target") : nullptr; }
    void GetSize(RenderTexture& texture, int& width, int& height) override
    {
        const bool isTarget = &texture == Texture("Target");
        width = isTarget ? 64 : 32;
        // Temporaries always report 32 x 16, whatever size was asked for. A caller that asks
        // GetSize thus gives itself away in the journal, as Temp1 does in the filter test.
        height = isTarget ? 32 : 16;
    }
    void SetActive(RenderTexture* texture) override { CameraTests::s_Journal.push_back("Active " + NameOf(texture)); }
    RenderTexture* GetTemporary(int width, int height, bool) override
    {
        const std::string name = "Temp" + std::to_string(m_Made++);
        CameraTests::s_Journal.push_back(name + " " + std::to_string(width) + "x" + std::to_string(height));
        return Texture(name);
    }
    void ReleaseTemporary(RenderTexture* texture) override
    {
        CameraTests::s_Journal.push_back("Release " + NameOf(texture));
    }

    // The byte is created on first use of a name. Map nodes do not move when others are inserted,
    // so the address stays a valid identity for as long as this object lives.
    RenderTexture* Texture(const std::string& name) { return reinterpret_cast<RenderTexture*>(&m_Bytes[name]); }
    std::string NameOf(RenderTexture* texture)
    {
        for (auto& [name, byte] : m_Bytes)
            if (reinterpret_cast<RenderTexture*>(&byte) == texture)
                return name;
        // Null matches no byte and ends up here, as does any address this object did not hand out.
        return "BackBuffer";
    }

private:
    std::map<std::string, char> m_Bytes;
    int m_Made = 0;
};

// The filter callbacks capture nothing, so RecordFilter reaches the test's targets through this
// pointer. It must be set before a frame runs filters.
NamedTargets* s_Targets = nullptr;

void RecordFilter(const char* name, RenderTexture* source, RenderTexture* destination)
{
    CameraTests::s_Journal.push_back(std::string(name) + " " + s_Targets->NameOf(source) + " to " +
                                     s_Targets->NameOf(destination));
}
} // namespace

TEST_F(CameraTest, ImageFiltersCarryTheImageFromATemporaryTextureToTheTargetInOrder)
{
    NamedTargets targets;
    s_Targets = &targets;
    SetCameraTargets(&targets);
    Camera& camera = MakeCamera("Camera");
    camera.SetTargetTextureID(777);
    camera.SetNormalizedViewportRect({0.0f, 0.0f, 0.5f, 1.0f});
    // The target texture is 64 x 32, so the viewport is 32 x 32.
    EXPECT_EQ(camera.GetPixelRect(), (Rectf{0.0f, 0.0f, 32.0f, 32.0f}));
    camera.AddImageFilter(
        {&camera, [](Behaviour*, RenderTexture* s, RenderTexture* d) { RecordFilter("Blur", s, d); }});
    camera.AddImageFilter(
        {&camera, [](Behaviour*, RenderTexture* s, RenderTexture* d) { RecordFilter("Tint", s, d); }});
    TakeJournal();

    RenderFrame();
    // The camera draws into Temp0, sized like its viewport. Blur needs somewhere to write that
    // Tint can read, so Temp1 is taken with the size GetSize reports for Temp0, 32 x 16. The last
    // filter writes to the real target, and each source is released once its filter has read it.
    EXPECT_THAT(TakeJournal(), ElementsAre("OnPreCull Camera", "Temp0 32x32", "Active Temp0", "OnPreRender Camera",
                                           "OnPostRender Camera", "Temp1 32x16", "Active Temp1", "Blur Temp0 to Temp1",
                                           "Release Temp0", "Active Target", "Tint Temp1 to Target", "Release Temp1"));
    EXPECT_EQ(Device().GetViewport(), (GfxViewport{0, 0, 32, 32}));

    // Without filters the camera draws straight into its target.
    camera.RemoveImageFilter(&camera, camera.GetImageFilters()[0].callback);
    camera.RemoveImageFilter(&camera, camera.GetImageFilters()[0].callback);
    RenderFrame();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("OnPreCull Camera", "Active Target", "OnPreRender Camera", "OnPostRender Camera"));
}

TEST_F(CameraTest, ACameraMeasuresItsVelocityOverEachFrame)
{
    Camera& camera = MakeCamera("Camera");
    RunOpeningFrames();
    RenderFrame();
    EXPECT_EQ(camera.GetVelocity(), Vector3f::kZero);

    camera.GetGameObject()->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
    BeginFrameAfter(0.125);
    RenderFrame();
    // One unit in 0.125 seconds is 8 units per second. An eighth is exact in binary, so the
    // comparison can be exact too.
    EXPECT_EQ(camera.GetVelocity(), (Vector3f{0.0f, 8.0f, 0.0f}));
}

TEST_F(CameraTest, ACameraDestroyedByAVisibilityMessageStopsItsRender)
{
    Camera& camera = MakeCamera("Camera");
    BoxRenderer& box = MakeRenderer("Box", {0.0f, 0.0f, 5.0f});
    GameObject* cameraObject = camera.GetGameObject();
    ProbeOf(box).reactions["OnBecameVisible"] = [cameraObject] { DestroyObjectImmediate(cameraObject); };
    TakeJournal();
    RenderFrame();
    // The camera dies between culling and OnPreRender, so neither the remaining messages nor the
    // box's draw may follow.
    EXPECT_THAT(TakeJournal(), ElementsAre("OnPreCull Camera", "OnBecameVisible Box"));
    // Stopping early must still undo what the render had set up: no pointer to the dead camera
    // stays behind, and the scene accepts additions again.
    EXPECT_EQ(GetRenderManager().GetCurrentCamera(), nullptr);
    EXPECT_FALSE(GetRendererScene().IsRefusingAdditions());
}

TEST_F(CameraTest, TheViewportIsRoundedAndFlippedForDevicesWhoseRowsStartAtTheTop)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetNormalizedViewportRect({0.25f, 0.75f, 0.5f, 0.25f});
    GetRenderManager().SetWindowRect({10.0f, 0.0f, 200.0f, 100.0f});
    // With false the window's own offset of 10 is included, 10 + 50 = 60; with true the rectangle
    // is relative to the window.
    EXPECT_EQ(camera.GetCameraRect(false), (Rectf{60.0f, 75.0f, 100.0f, 25.0f}));
    EXPECT_EQ(camera.GetCameraRect(true), (Rectf{50.0f, 75.0f, 100.0f, 25.0f}));
    // Halves round up, not away from zero: -1.5 becomes -1 and 2.5 becomes 3. Width and height are
    // rounded by themselves: rounding the edges instead would give a height of 6 - 3 = 3, not 4.
    EXPECT_EQ(RoundRectToInt({-1.5f, 2.5f, 3.4f, 3.6f}), (RectInt{-1, 3, 3, 4}));
    EXPECT_EQ(RoundRectToInt({0.0f, 0.0f, 2.6f, 1.2f}), (RectInt{0, 0, 3, 1}));

    Device().SetUsesOpenGLTextureCoords(false);
    RenderFrame();
    // Counted from the top, the rectangle starts at 100 - (75 + 25) = 0. Its x stays at 60.
    EXPECT_EQ(Device().GetViewport(), (GfxViewport{60, 0, 100, 25}));
}

TEST_F(CameraTest, ATemporaryOfSideMinusOneTakesTheSideOfTheCameraThatRenders)
{
    CreateRenderBufferManager();
    RenderBufferManager& pool = *GetRenderBufferManager();
    constexpr int kCameraSide = RenderBufferManager::kCameraSide;
    Camera& camera = MakeCamera("Camera");
    // 200 x 100 pixels of window: a viewport of 100.5 x 50.4 pixels.
    camera.SetNormalizedViewportRect({0.0f, 0.0f, 0.5025f, 0.504f});
    std::vector<RenderTexture*> taken;
    // Four requests per call: both sides from the camera, one side from it and one fixed, a cube
    // map, and a width of zero. Results are appended, so a second call fills indices 4 to 7.
    const auto takeTemporaries = [&] {
        taken.push_back(pool.GetTempBuffer(kCameraSide, kCameraSide, kDepthFormatNone, kRTFormatARGB32, 0, 0, 1));
        taken.push_back(pool.GetTempBuffer(kCameraSide, 40, kDepthFormatNone, kRTFormatARGB32, 0, 0, 1));
        taken.push_back(
            pool.GetTempBuffer(kCameraSide, kCameraSide, kDepthFormatNone, kRTFormatARGB32, kTempBufferCube, 0, 1));
        taken.push_back(pool.GetTempBuffer(0, kCameraSide, kDepthFormatNone, kRTFormatARGB32, 0, 0, 1));
    };
    // The request has to be made while a camera is rendering, and OnPreRender falls inside that
    // time.
    ProbeOf(camera).reactions["OnPreRender"] = takeTemporaries;
    RenderFrame();

    ASSERT_EQ(taken.size(), 4u);
    ASSERT_NE(taken[0], nullptr);
    // The sides are rounded like the viewport: 100.5 gives 101 and 50.4 gives 50.
    EXPECT_EQ(taken[0]->GetDataWidth(), 101);
    EXPECT_EQ(taken[0]->GetDataHeight(), 50);
    ASSERT_NE(taken[1], nullptr);
    EXPECT_EQ(taken[1]->GetDataWidth(), 101);
    EXPECT_EQ(taken[1]->GetDataHeight(), 40);
    EXPECT_EQ(taken[2], nullptr);
    EXPECT_EQ(taken[3], nullptr);
    // Outside a camera's render there is no side to take.
    EXPECT_EQ(pool.GetTempBuffer(kCameraSide, kCameraSide, kDepthFormatNone, kRTFormatARGB32, 0, 0, 1), nullptr);
    // Nor is there for a cube map, even where the camera's sides would make one.
    camera.SetNormalizedViewportRect({0.0f, 0.0f, 0.32f, 0.64f});
    // A probe removes a reaction when it runs it, so it has to be set again for the second frame.
    ProbeOf(camera).reactions["OnPreRender"] = takeTemporaries;
    RenderFrame();
    ASSERT_EQ(taken.size(), 8u);
    ASSERT_NE(taken[4], nullptr);
    EXPECT_EQ(taken[4]->GetDataWidth(), 64);
    EXPECT_EQ(taken[4]->GetDataHeight(), 64);
    EXPECT_EQ(taken[6], nullptr);

    pool.ReleaseAllTempBuffers();
    DestroyRenderBufferManager();
}
