#include "Objects/ObjectClasses.h"

#include "Objects/Behaviour.h"
#include "Objects/EditorExtension.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/DelayedCallManager.h"
#include "Objects/Managers/LevelGameManager.h"
#include "Objects/Managers/TagManager.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/NamedObject.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Settings/LightmapSettings.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Objects/Settings/QualitySettings.h"
#include "Objects/Transform.h"

void RegisterObjectClasses()
{
    RegisterObjectClass<EditorExtension>();
    RegisterObjectClass<NamedObject>();
    RegisterObjectClass<GameObject>({.initialize = GameObject::InitializeClass, .cleanUp = GameObject::CleanupClass});
    RegisterObjectClass<Component>();
    RegisterObjectClass<Behaviour>({.initialize = Behaviour::InitializeClass, .cleanUp = Behaviour::CleanupClass});
    RegisterObjectClass<Transform>();
    RegisterObjectClass<GameManager>();
    RegisterObjectClass<GlobalGameManager>();
    RegisterObjectClass<LevelGameManager>();
    RegisterObjectClass<TagManager>();
    RegisterObjectClass<TimeManager>();
    RegisterObjectClass<DelayedCallManager>();
    RegisterObjectClass<BuildSettings>();
    RegisterObjectClass<LightmapSettings>();
    RegisterObjectClass<PlayerSettings>(
        {.initialize = PlayerSettings::InitializeClass, .postInitialize = PlayerSettings::PostInitializeClass});
    RegisterObjectClass<QualitySettings>();
}
