#include "Player/EngineInitialization.h"

#include "Assets/Resources/BuiltinResourceTable.h"
#include "Core/Log/Console.h"
#include "Core/Threads/JobScheduler.h"
#include "Core/Threads/Thread.h"
#include "Graphics/Device/GfxDevice.h"
#include "Gui/GUIClipTexture.h"
#include "Gui/GUIManager.h"
#include "Objects/ClassRegistry.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Messages/MessageHandler.h"

namespace
{
constexpr const char* kBuildRevision = "000000000001";

bool s_IsGraphicsInitialized = false;
} // namespace

bool InitializeEngineNoGraphics()
{
    s_IsGraphicsInitialized = false;
    Thread::RecordMainThread();
    RunClassRegistrations();
    InitializeManagerContext();
    RunClassInitialisers();
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_IsGraphicsInitialized)
        return true;
    PrintConsole("Initialize engine version: %s (%s)\n", kEngineVersion.data(), kBuildRevision);
    CreateJobScheduler();
    RunClassPostInitialisers();
    ResolveAllMessageReceivers();
    InitializeBuiltinResources();
    CreateGUIManager();
    // The GUI's clip texture is a global shader value: made now, the first GUI drawn later changes none, which would
    // make every camera's kept picture draw again.
    if (IsGfxDevice())
        InitializeGUIClipTexture();
    s_IsGraphicsInitialized = true;
    return true;
}
