/*
 * Builds the particle content into a temporary folder, loads a level from it and lets a test move
 * time, draw and read pixels back. SetUp has to succeed before a level can be loaded. After that a
 * test advances the fixture's own clock with Step, draws with RenderFrame and then reads colours.
 * TearDown takes down what SetUp built.
 */
#include "Tests/Particles/Scenes/ParticleSceneTest.h"

#include "Graphics/Renderers/RendererScene.h"

#include "Animation/AnimationClasses.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/PathName.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Renderers/RendererScene.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Transform.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleSystem.h"
#include "Physics/PhysicsManager.h"
#include "Player/GlobalManagers.h"
#include "Player/LevelLoading.h"
#include "Scripting/ScriptingClasses.h"
#include "Tools/Builder/BuildContent.h"

#include <cmath>

void ParticleSceneTest::RegisterTestClasses()
{
    RegisterScriptingClasses();
    RegisterGraphicsClasses();
    RegisterAnimationClasses();
    RegisterPhysicsClasses();
    RegisterParticleClasses();
}

void ParticleSceneTest::SetUp()
{
    // The fixture is itself the clock, installed ahead of the base set-up so that real time read
    // from here on comes from m_Seconds.
    SetRealtimeClock(this);
    GraphicsTest::SetUp();
    CreateRenderBufferManager();
    SetBaseFolder(m_Folder.Path());
    BuildContent({.content = PARTICLE_CONTENT_FOLDER, .data = m_Folder.Path(), .bundles = m_Folder.Path()});
    m_PersistentManager.emplace();
    ASSERT_EQ(PreloadGlobalManagers(kMainDataFileName), "");
    ASSERT_EQ(PlayerLoadGlobalManagers(kMainDataFileName), "");
    GetRenderManager().SetWindowRect({0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
}

void ParticleSceneTest::TearDown()
{
    // Update jobs are finished before the objects they may work on are destroyed. GoogleTest also
    // runs TearDown after a failed assertion in SetUp, so these steps can meet a half-built state.
    ParticleSystem::SyncUpdateJobs();
    DestroyPreloadManager();
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->ReleaseAllTempBuffers();
    DestroyRenderBufferManager();
    DestroyAllObjects();
    m_PersistentManager.reset();
    SetBaseFolder("");
    GraphicsTest::TearDown();
    SetRealtimeClock(nullptr);
}

void ParticleSceneTest::LoadScene(std::string_view name)
{
    // A failed assertion returns from this function only; the calling test goes on unless it
    // checks for the failure.
    ASSERT_NE(LoadLevelAsync(name, BuildSettings::kNoLevel, LevelLoadMode::Replace, true), nullptr);
    GetPreloadManager().UpdatePreloading();
    GetTimeManager()->Update();
    GetTimeManager()->Update();
}

GameObject& ParticleSceneTest::Find(std::string_view path)
{
    Transform* transform = FindActiveTransformWithPath(path);
    // Fatal assertions need a void function, and this one returns a reference, so a missing object
    // ends the whole process.
    if (transform == nullptr)
    {
        std::fprintf(stderr, "The level has no game object %.*s.\n", static_cast<int>(path.size()), path.data());
        std::abort();
    }
    return *transform->GetGameObject();
}

void ParticleSceneTest::Step(double seconds)
{
    // The clock moves before the time manager updates, so the particle steps below belong to the
    // new time.
    m_Seconds += seconds;
    GetTimeManager()->Update();
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
}

void ParticleSceneTest::StepFrames(int count, double seconds)
{
    for (int i = 0; i < count; ++i)
        Step(seconds);
}

int ParticleSceneTest::RenderFrame()
{
    // As in the player, what the cameras of the last frame drawn did not see hears so first.
    GetRendererScene().NotifyInvisible();
    Device().BeginFrame();
    Device().ResetFrameStats();
    Renderer::UpdatePendingRenderers();
    GetRenderManager().RenderFrame();
    // Read before the frame ends and counted from the reset above, so it covers this frame's
    // drawing alone.
    const int drawCalls = Device().GetFrameStats().drawCalls;
    Device().EndFrame();
    return drawCalls;
}

ParticleSceneTest::Rgba ParticleSceneTest::ColorAt(int x, int y)
{
    const std::array<std::uint8_t, 4> pixel = ReadPixel(x, y);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

ParticleSceneTest::Rgba ParticleSceneTest::ColorAtPoint(float x, float y)
{
    // World (0, 0) is pixel (32, 32), and (0.5, -1.25) gives (36, 22). Floor keeps points left of
    // or below the view negative, where a plain cast would turn -0.8 into pixel 0.
    return ColorAt(static_cast<int>(std::floor(32.0f + 8.0f * x)), static_cast<int>(std::floor(32.0f + 8.0f * y)));
}

void ParticleSceneTest::Save(const std::string& name)
{
    SavePng("/tmp/Particles-" + name);
}

// Alpha is left out, just as IsNear compares only the first three channels.
std::string PrintColor(const std::array<int, 4>& color)
{
    return "(" + std::to_string(color[0]) + ", " + std::to_string(color[1]) + ", " + std::to_string(color[2]) + ")";
}
