/*
 * Runs one registration call for each layer, scripting first and web last. It keeps no state and
 * no guard of its own, so a second call would run every layer's registration again.
 */
#include "Player/EngineClasses.h"

#include "Animation/AnimationClasses.h"
#include "Audio/AudioClasses.h"
#include "Graphics/GraphicsClasses.h"
#include "Gui/GuiClasses.h"
#include "Input/InputManager.h"
#include "Navigation/NavMeshSettings.h"
#include "Particles/ParticleClasses.h"
#include "Physics/PhysicsManager.h"
#include "Scripting/ScriptingClasses.h"
#include "Text/Font.h"
#include "Web/WebClasses.h"

void RegisterEngineClasses()
{
    RegisterScriptingClasses();
    RegisterGraphicsClasses();
    RegisterAnimationClasses();
    RegisterAudioClasses();
    RegisterInputClasses();
    RegisterTextClasses();
    RegisterGuiClasses();
    RegisterPhysicsClasses();
    RegisterNavigationClasses();
    RegisterParticleClasses();
    RegisterWebClasses();
}
