#include "Graphics/GraphicsClasses.h"

#include "Graphics/Textures/TextureClasses.h"
#include "Scripting/ScriptingClasses.h"

void RegisterGraphicsClasses()
{
    RegisterScriptingClasses();
    RegisterTextureClasses();
}
