/*
 * Builds the scene content into the test's folder, starts the engine on the result and lets a test
 * draw scenes and look at their pixels. SetUp prepares the pool, the files, the managers and the
 * first level, and TearDown takes them down again. In between, a test calls LoadScene, may change
 * objects through Find or LoadResource, and calls RenderFrame before it reads with ColorAt or
 * keeps a picture with Save.
 */
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

#include "Animation/AnimationClasses.h"
#include "Assets/Loading/PreloadManager.h"
#include "Assets/Resources/ResourceManager.h"
#include "Core/Files/PathName.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Transform.h"
#include "Player/GlobalManagers.h"
#include "Player/LevelLoading.h"
#include "Scripting/ScriptingClasses.h"
#include "Tools/Builder/BuildContent.h"

#include <cstdio>
#include <cstdlib>

void SceneRenderTest::RegisterTestClasses()
{
    RegisterScriptingClasses();
    RegisterGraphicsClasses();
    RegisterAnimationClasses();
}

void SceneRenderTest::SetUp()
{
    GraphicsTest::SetUp();
    // As the player's graphics start-up makes it: grab passes and image filters borrow from it.
    CreateRenderBufferManager();
    SetBaseFolder(m_Folder.Path());
    BuildContent({.content = SCENE_CONTENT_FOLDER, .data = m_Folder.Path(), .bundles = m_Folder.Path()});
    m_PersistentManager.emplace();
    // A failed assertion returns from SetUp here, so the first level and the window rectangle are
    // never set.
    ASSERT_EQ(PreloadGlobalManagers(kMainDataFileName), "");
    ASSERT_EQ(PlayerLoadGlobalManagers(kMainDataFileName), "");
    LoadFirstLevel();
    GetRenderManager().SetWindowRect({0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
}

void SceneRenderTest::TearDown()
{
    DestroyPreloadManager();
    // GoogleTest runs TearDown even after SetUp failed, so the pool may not exist.
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->ReleaseAllTempBuffers();
    DestroyRenderBufferManager();
    // The objects give their device resources back before the device goes, and the files outlive the objects.
    DestroyAllObjects();
    m_PersistentManager.reset();
    SetBaseFolder("");
    GraphicsTest::TearDown();
}

// A failed assertion leaves only this method; the calling test goes on unless it checks for a
// fatal failure itself.
void SceneRenderTest::LoadScene(std::string_view name)
{
    ASSERT_NE(LoadLevelAsync(name, BuildSettings::kNoLevel, LevelLoadMode::Replace, true), nullptr);
    GetPreloadManager().UpdatePreloading();
}

Object* SceneRenderTest::LoadResource(std::string_view path)
{
    // The callback hands back whatever object it is given, so callers must cast to the type they
    // want and check for null.
    return GetResourceManager()->Load(path, [](Object& asset) { return &asset; });
}

GameObject& SceneRenderTest::Find(std::string_view path)
{
    Transform* transform = FindActiveTransformWithPath(path);
    if (transform == nullptr)
    {
        // A string_view need not end in a zero, so the length goes along as the precision: 8 for
        // "Rig/High".
        std::fprintf(stderr, "The level has no game object %.*s.\n", static_cast<int>(path.size()), path.data());
        std::abort();
    }
    return *transform->GetGameObject();
}

int SceneRenderTest::RenderFrame()
{
    Device().BeginFrame();
    Device().ResetFrameStats();
    Renderer::UpdatePendingRenderers();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateVisible);
    GetRenderManager().RenderFrame();
    // The count was reset at the start of the frame, so it covers this frame alone.
    const int drawCalls = Device().GetFrameStats().drawCalls;
    Device().EndFrame();
    return drawCalls;
}

SceneRenderTest::Rgba SceneRenderTest::ColorAt(int x, int y)
{
    const std::array<std::uint8_t, 4> pixel = ReadPixel(x, y);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void SceneRenderTest::Save(const std::string& name)
{
    SavePng("/tmp/SceneRender-" + name);
}

std::string PrintColor(const std::array<int, 4>& color)
{
    // Alpha is left out: {128, 0, 0, 255} prints as (128, 0, 0).
    return "(" + std::to_string(color[0]) + ", " + std::to_string(color[1]) + ", " + std::to_string(color[2]) + ")";
}
