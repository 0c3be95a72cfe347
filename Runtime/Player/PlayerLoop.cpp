#include "Player/PlayerLoop.h"

#include "Animation/AnimationManager.h"
#include "Animation/Animator/AnimatorRegistry.h"
#include "Assets/Bundles/VeltoWebStream.h"
#include "Assets/Loading/PreloadManager.h"
#include "Audio/AudioManager.h"
#include "Core/Log/Log.h"
#include "Core/NavigationServices.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Procedural/SubstanceProcessing.h"
#include "Graphics/Renderers/IntermediateRenderer.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Renderers/RendererScene.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/TextureList.h"
#include "Gui/GUIManager.h"
#include "Input/InputManager.h"
#include "Objects/Managers/BehaviourManagers.h"
#include "Objects/Managers/DelayedCallManager.h"
#include "Objects/Managers/GameManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Settings/BuildSettings.h"
#include "Particles/Modules/Legacy/ParticleEmitter.h"
#include "Particles/ParticleSystem.h"
#include "Platform/ScreenManager.h"
#include "Scripting/FinalizerRelease.h"
#include "Scripting/PluginMessageQueue.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingManager.h"
#include "Services/Social/GameCenter.h"
#include "Text/TextMeshGenerator.h"
#include "Web/WebRequestPump.h"
#include "WebView/WebViewRegistry.h"

#include <cmath>

namespace
{
bool s_IsInLoop = false;

// Whether the mouse the fingers make lies on the screen, edges included.
void UpdateCursorInside()
{
    ScreenManager* screen = GetScreenManager();
    const InputManager* input = GetInputManager();
    if (screen == nullptr || input == nullptr)
        return;
    const InputManager::MousePosition mouse = input->GetMousePosition();
    const auto width = static_cast<float>(screen->GetWidth());
    const auto height = static_cast<float>(screen->GetHeight());
    screen->SetCursorInside(mouse.x >= 0.0f && mouse.x <= width && mouse.y >= 0.0f && mouse.y <= height);
}

void UpdateTime()
{
    if (TimeManager* time = GetTimeManager())
        time->Update();
}

// What the transfers received since the last frame, without waiting for more; then how far the bundles they feed are.
void UpdateWebRequests()
{
    WebRequestPump::Pump();
    UpdateAllVeltoWebStreams();
}

void IntegrateLoadedObjects()
{
    GetPreloadManager().UpdatePreloading();
}

// What the cameras of the last frame did not see hears so now, before anything of this frame runs: renderers that were
// visible and animations culled by their box.
void UpdateRendererScene()
{
    if (IsGfxDevice())
        GetRendererScene().NotifyInvisible();
}

// Texts not drawn or asked for in the last frames are laid out again when they come back.
void TrimTextMeshes()
{
    if (const TimeManager* time = GetTimeManager())
        TrimTextMeshGeneratorCache(time->GetRenderFrameCount());
}

// The axes from this frame's keys, mouse and joysticks, before the scripts read them.
void ProcessInput()
{
    InputManager* input = GetInputManager();
    if (input != nullptr && IsPlayingFlagSet())
        input->ProcessInput();
}

// Whether a text field had the keyboard when the frame's GUI events began.
bool s_HadTextFieldInput = false;

void RememberTextFieldInput()
{
    const InputManager* input = GetInputManager();
    s_HadTextFieldInput = input != nullptr && input->GetTextFieldInput();
}

// Every GUI event queued since the last frame, in order, through the scripts' GUI passes.
void ProcessGUIEvents()
{
    if (GUIManager* gui = GetGUIManager())
        gui->ProcessEvents();
}

// The scripts' GUI drawn over what the cameras rendered.
void RepaintGUI()
{
    if (GUIManager* gui = GetGUIManager())
        gui->Repaint();
}

// What went down or up and the typed text belong to one frame. A text field that took the keyboard during the frame
// lets go of every key and axis, so that no key held when typing starts goes on driving one.
void EndInputFrame()
{
    InputManager* input = GetInputManager();
    if (input == nullptr)
        return;
    input->InputEndFrame();
    if (!s_HadTextFieldInput && input->GetTextFieldInput())
        input->ResetInputAxes();
}

// Coroutines, delayed starts and other waits whose mode shares a bit with `pass`.
void RunDelayedCalls(DelayedCallMode pass)
{
    if (auto* delayedCalls = GetManagerSlot<DelayedCallManager>(ManagerSlot::DelayedCallManager))
        delayedCalls->Update(pass);
}

GameManager* GetPhysicsGameManager()
{
    return GetGameManagerFromContext(ManagerSlot::PhysicsManager);
}

// While time stands still the physics world still finds its contacts, with a step of length 0.
void RunTimeStoppedPhysics()
{
    const TimeManager* time = GetTimeManager();
    GameManager* physics = GetPhysicsGameManager();
    if (time != nullptr && physics != nullptr && std::fabs(time->GetTimeScale()) < 1e-6f)
        physics->OnTimeStopped();
}

// The animation components of the fixed-step list inside a fixed step, the others after the scripts' Update.
void UpdateAnimations()
{
    if (AnimationManager* animation = GetAnimationManager(); animation != nullptr && IsPlayingFlagSet())
        animation->Update();
}

void RunFixedSteps()
{
    TimeManager* time = GetTimeManager();
    if (time == nullptr)
        return;
    bool first = true;
    while (time->StepFixedTime())
    {
        if (!IsPlayingFlagSet())
            continue;
        GameManager* physics = GetPhysicsGameManager();
        if (first && physics != nullptr)
            physics->OnFirstFixedStep();
        first = false;
        GetFixedBehaviourManager().Update();
        AnimatorPasses::UpdateFixedPass1();
        UpdateAnimations();
        if (physics != nullptr)
            physics->OnFixedStep();
        AnimatorPasses::UpdateFixedPass2();
        RunDelayedCalls(DelayedCallMode::AfterFixedStep);
    }
    if (GameManager* physics = GetPhysicsGameManager(); physics != nullptr && IsPlayingFlagSet())
        physics->OnAfterFixedSteps();
}

// Whether the immediate-mode GUI used the mouse in this frame's events, as the GUI manager's input step just before
// the mouse messages left it.
bool GuiUsedMouseThisFrame()
{
    const GUIManager* gui = GetGUIManager();
    return gui != nullptr && gui->GetLastMouseUsed();
}

// OnMouseDown and the other mouse messages to the objects under the pointer, through the scripts' SendMouseEvents.
void SendMouseEvents()
{
    const BuildSettings* settings = GetBuildSettings();
    ScriptingManager* scripting = GetScriptingManager();
    if (!IsPlayingFlagSet() || settings == nullptr || !settings->UsesOnMouseEvents() || scripting == nullptr)
        return;
    ScriptingMethod* method = scripting->GetCommonClasses().GetMethod(CommonSlot::DoSendMouseEvents);
    if (method == nullptr)
        return;
    constexpr int kSkipTextureCameras = 1;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddInt(GuiUsedMouseThisFrame() ? 1 : 0);
    invocation.arguments.AddInt(kSkipTextureCameras);
    invocation.Invoke();
}

// The navigation crowd moves its agents before the scripts' Update sees them.
void UpdateNavigation()
{
    if (INavMeshManager* navigation = GetNavMeshManager(); navigation != nullptr && IsPlayingFlagSet())
        navigation->Update();
}

void RunUpdates()
{
    GetBehaviourManager().Update();
}

// The network managers' step after the scripts' Update: what came in over the network since the last frame.
void RunNetworkUpdates()
{
    for (const ManagerSlot slot : {ManagerSlot::NetworkManager, ManagerSlot::MasterServerInterface})
    {
        if (GameManager* manager = GetGameManagerFromContext(slot))
            manager->OnAfterUpdate();
    }
}

void RunLateUpdates()
{
    GetLateBehaviourManager().Update();
}

// What native plug-ins sent to scripts since the last frame.
void DeliverQueuedPluginMessages()
{
    DeliverPluginMessages(GetPluginMessageQueue());
}

void RunEngineUpdates()
{
    GetUpdateManager().Update();
}

// Renderers enabled, moved or disabled during the frame join, refresh or leave the renderer scene.
void UpdateRenderers()
{
    Renderer::UpdatePendingRenderers();
}

// The visible skinned meshes, posed by this frame's bones, before the cameras draw them.
void UpdateSkinnedMeshes()
{
    if (IsGfxDevice() && GetGfxDevice().IsValidState())
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateVisible);
}

// Every camera, into a window the size of the display, in the device's frame.
void Render()
{
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    if (const ScreenManager* screen = GetScreenManager())
        GetRenderManager().SetWindowRect(
            {0.0f, 0.0f, static_cast<float>(screen->GetWidth()), static_cast<float>(screen->GetHeight())});
    GetRenderManager().RenderFrame();
    if (GetGfxDevice().IsValidState())
    {
        RepaintGUI();
        WebViewRegistry::DrawViews();
    }
}

// The cameras and the GUI draw the frame, the waits for its end run, and the device ends and presents it. A lost
// device draws nothing but still presents. Batch mode only runs the waits.
void RenderAndPresent(bool batchMode)
{
    if (batchMode || !IsGfxDevice())
    {
        RunDelayedCalls(DelayedCallMode::EndOfFrame);
        return;
    }
    Render();
    RunDelayedCalls(DelayedCallMode::EndOfFrame);
    // A script waiting for the frame's end may have let the device go.
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    device.EndFrame();
    device.PresentFrame();
}

// Web views take what their pages loaded and follow what their scripts asked for; their reports go to scripts in the
// plug-in message pass of this frame.
void UpdateWebViews()
{
    if (const TimeManager* time = GetTimeManager())
        WebViewRegistry::UpdateViews(time->GetRealtime());
}

// The managers' last step before the cameras draw, on a device that can draw; only in a frame that renders.
void PrepareManagersToRender()
{
    GameManager* physics = GetPhysicsGameManager();
    if (physics != nullptr && IsPlayingFlagSet() && IsGfxDevice() && GetGfxDevice().IsValidState())
        physics->OnBeforeRender();
}

// Lets go of the sounds that the mixer can no longer read.
void UpdateAudio()
{
    if (AudioManager* audio = GetAudioManager())
        audio->Update();
}

// What scripts asked to be drawn in this frame is gone once it is presented, asked for again or not.
void ReleaseDrawRequests()
{
    GetIntermediateRenderers().Clear();
}

// The device counts the next frame's draws afresh, once this frame's waits have read them.
void ResetFrameStats()
{
    if (IsGfxDevice())
        GetGfxDevice().ResetFrameStats();
}

void CallHook(PlayerLoopHook* hook)
{
    if (hook != nullptr)
        hook->Step();
}

// Resolution changes asked for during the frame.
void UpdateScreen()
{
    if (ScreenManager* screen = GetScreenManager())
        screen->Update();
}

// One answer of the game service a frame.
void DeliverGameServiceAnswers()
{
    DeliverGameCenterResults();
}
} // namespace

void PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHook* hook)
{
    if (s_IsInLoop)
    {
        LogError("PlayerLoop called recursively!");
        return;
    }
    s_IsInLoop = true;

    // The player makes no generation queue; a host that makes one has it stepped here.
    if (SubstanceProcessing* procedural = GetSubstanceProcessing())
        procedural->Update(false);
    if (!batchMode)
        UpdateCursorInside();
    UpdateTime();
    UpdateWebRequests();
    UpdateWebViews();
    IntegrateLoadedObjects();
    if (performRendering)
        UpdateRendererScene();
    if (RenderBufferManager* pool = GetRenderBufferManager())
        pool->UpdateTempBuffers();
    UpdateListedTextures();
    TrimTextMeshes();
    ProcessInput();
    RunDelayedCalls(DelayedCallMode::StartOfFrame);
    RunTimeStoppedPhysics();
    RunFixedSteps();
    RememberTextFieldInput();
    ProcessGUIEvents();
    SendMouseEvents();
    UpdateNavigation();
    RunUpdates();
    RunDelayedCalls(DelayedCallMode::AfterUpdate);
    if (IsPlayingFlagSet())
    {
        AnimatorPasses::UpdatePass1();
        UpdateAnimations();
        AnimatorPasses::UpdatePass2();
        RunNetworkUpdates();
    }
    ParticleSystem::BeginUpdateAll();
    RunLateUpdates();
    RunDelayedCalls(DelayedCallMode::AfterUpdate);
    UpdateAudio();
    // The legacy emitters step on the main thread, then the frame's particle jobs are finished.
    ParticleEmitter::UpdateAll();
    if (performRendering)
        PrepareManagersToRender();
    ParticleSystem::EndUpdateAll();
    ParticleSystem::SyncUpdateJobs();
    UpdateRenderers();
    CallHook(hook);
    if (performRendering)
        UpdateSkinnedMeshes();
    DeliverQueuedPluginMessages();
    RunEngineUpdates();
    CallHook(hook);
    if (performRendering)
        RenderAndPresent(batchMode);
    ReleaseDrawRequests();
    UpdateScreen();
    EndInputFrame();
    DeliverGameServiceAnswers();
    // What the objects that the collector finalized since the last frame handed over: native memory, Coroutines,
    // operations and web requests.
    RunFinalizerReleases();
    ResetFrameStats();

    s_IsInLoop = false;
}
