#include "Objects/ObjectModel.h"

#include "Core/Process/RuntimeInitializers.h"
#include "Objects/ClassRegistry.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/ObjectClasses.h"

void InitializeObjectModel(const std::function<void()>& registerMoreClasses)
{
    ExecuteRuntimeInitializations();
    RegisterObjectClasses();
    if (registerMoreClasses)
        registerMoreClasses();
    RunClassRegistrations();
    InitializeManagerContext();
    RunClassInitialisers();
    RunClassPostInitialisers();
    ResolveAllMessageReceivers();
}

void CleanupObjectModel()
{
    RunClassCleanups();
    ExecuteRuntimeCleanups();
}
