// The internal calls of VeltoEngine.Material. Property names arrive as strings and are interned here.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Lets scripts create materials and read or change their properties. Calls on an existing material
// go through Self, which gives a native Material or raises; property calls also turn the name into
// an integer key through PropertyName before they reach the material. The two creation calls work
// the other way round: their managed object has no native side yet, so they make the material
// first and then attach it to that object.
Material& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<Material>(self);
}

// Converts the managed string and interns it, so equal names give the same key. This happens on
// each property call, since no key is kept between calls.
std::int32_t PropertyName(MonoString* name)
{
    return Fenwright::FastPropertyName::Init(ScriptingStringToStdString(name));
}

MonoObject* Material_get_shader(MonoObject* self)
{
    return ObjectToScriptingWrapper(Self(self).GetShader());
}

// The shader is passed as a pointer, so null reaches SetShader when the wrapper has no native
// shader.
void Material_set_shader(MonoObject* self, MonoObject* shader)
{
    Self(self).SetShader(ResolveWrapperTo<Shader>(shader));
}

void Material_SetColor(MonoObject* self, MonoString* name, const ColorRGBAf* color)
{
    Self(self).SetColor(PropertyName(name), *color);
}

// Returns the colour by value, while SetColor takes it by pointer; that is why only the setter's
// managed name has the INTERNAL_CALL_ prefix.
ColorRGBAf Material_GetColor(MonoObject* self, MonoString* name)
{
    return Self(self).GetColor(PropertyName(name));
}

void Material_SetTextureOffset(MonoObject* self, MonoString* name, const Vector2f* offset)
{
    Self(self).SetTextureOffset(PropertyName(name), *offset);
}

void Material_SetTextureScale(MonoObject* self, MonoString* name, const Vector2f* scale)
{
    Self(self).SetTextureScale(PropertyName(name), *scale);
}

void Material_SetFloat(MonoObject* self, MonoString* name, float value)
{
    Self(self).SetFloat(PropertyName(name), value);
}

// Hands over the instance ID and not a pointer, so the texture does not have to be resolved to a
// native object here.
void Material_SetTexture(MonoObject* self, MonoString* name, MonoObject* texture)
{
    Self(self).SetTexture(PropertyName(name), GetInstanceIDFromWrapper(texture));
}

// The reverse of SetTexture: the material answers with an instance ID, which is turned back into a
// wrapper.
MonoObject* Material_GetTexture(MonoObject* self, MonoString* name)
{
    return InstanceIDToScriptingWrapper(Self(self).GetTexture(PropertyName(name)));
}

int Material_get_renderQueue(MonoObject* self)
{
    return Self(self).GetRenderQueue();
}

// Sets the custom queue, while the getter asks for the queue in effect through a different method.
void Material_set_renderQueue(MonoObject* self, int queue)
{
    Self(self).SetCustomRenderQueue(queue);
}

// Must not use Self, because self gets its native material only at the end. A shader that does not
// resolve is replaced by the default shader.
void Material_Internal_CreateWithShader(MonoObject* self, MonoObject* shader)
{
    Shader* native = ResolveWrapperTo<Shader>(shader);
    Material* material = Material::CreateMaterial(native != nullptr ? *native : *GetDefaultShader(), HideFlags::None);
    // Without a material the managed object simply stays unattached; nothing is logged or raised
    // here.
    if (material != nullptr)
        AttachScriptingWrapper(self, *material);
}

// A source without a native material raises, unlike a missing shader above, since there is nothing
// sensible to copy instead.
void Material_Internal_CreateWithMaterial(MonoObject* self, MonoObject* source)
{
    Material* copy = Material::CreateMaterialCopy(GetNativeObjectOrRaise<Material>(source), HideFlags::None);
    if (copy != nullptr)
        AttachScriptingWrapper(self, *copy);
}

void Material_CopyPropertiesFromMaterial(MonoObject* self, MonoObject* source)
{
    // The source is checked before self is resolved, so a null source is logged and the call
    // returns without touching the target.
    Material* other = ResolveWrapperTo<Material>(source);
    if (other == nullptr)
    {
        LogError("Trying to copy properties from null material.");
        return;
    }
    Self(self).CopyPropertiesFromMaterial(*other);
}

const InternalCallTable kMaterialCalls(
    "VeltoEngine.Material", {
                                INTERNAL_CALL("get_shader", Material_get_shader),
                                INTERNAL_CALL("set_shader", Material_set_shader),
                                INTERNAL_CALL("INTERNAL_CALL_SetColor", Material_SetColor),
                                INTERNAL_CALL("GetColor", Material_GetColor),
                                INTERNAL_CALL("INTERNAL_CALL_SetTextureOffset", Material_SetTextureOffset),
                                INTERNAL_CALL("INTERNAL_CALL_SetTextureScale", Material_SetTextureScale),
                                INTERNAL_CALL("SetFloat", Material_SetFloat),
                                INTERNAL_CALL("SetTexture", Material_SetTexture),
                                INTERNAL_CALL("GetTexture", Material_GetTexture),
                                INTERNAL_CALL("get_renderQueue", Material_get_renderQueue),
                                INTERNAL_CALL("set_renderQueue", Material_set_renderQueue),
                                INTERNAL_CALL("Internal_CreateWithShader", Material_Internal_CreateWithShader),
                                INTERNAL_CALL("Internal_CreateWithMaterial", Material_Internal_CreateWithMaterial),
                                INTERNAL_CALL("CopyPropertiesFromMaterial", Material_CopyPropertiesFromMaterial),
                            });
} // namespace
