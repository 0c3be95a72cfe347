// The internal calls of VeltoEngine.Shader.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Shaders/Shader.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
Shader& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<Shader>(self);
}

MonoObject* Shader_Find(MonoString* name)
{
    // A missing mapper and a null name both give null without an exception. The test also comes
    // before the conversion, so a null string never reaches it.
    ScriptMapper* mapper = GetScriptMapper();
    if (mapper == nullptr || name == nullptr)
        return nullptr;
    return ObjectToScriptingWrapper(mapper->FindShader(ScriptingStringToStdString(name)));
}

bool Shader_get_isSupported(MonoObject* self)
{
    return Self(self).IsSupported();
}

int Shader_get_renderQueue(MonoObject* self)
{
    // A shader may have no runtime shader behind it; it then reports the default render queue, so
    // the script still gets a usable number.
    const Fenwright::IntShader* runtime = Self(self).GetIntShader();
    return runtime != nullptr ? runtime->GetRenderQueue() : Fenwright::kDefaultRenderQueue;
}

// Takes no self because the limit is global and not a property of one shader.
void Shader_set_globalMaximumLOD(int lod)
{
    SetGlobalMaximumLOD(lod);
}

const InternalCallTable kShaderCalls("VeltoEngine.Shader",
                                     {
                                         INTERNAL_CALL("Find", Shader_Find),
                                         INTERNAL_CALL("get_isSupported", Shader_get_isSupported),
                                         INTERNAL_CALL("get_renderQueue", Shader_get_renderQueue),
                                         INTERNAL_CALL("set_globalMaximumLOD", Shader_set_globalMaximumLOD),
                                     });
} // namespace
