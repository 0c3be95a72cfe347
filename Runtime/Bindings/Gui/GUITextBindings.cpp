// The internal calls of VeltoEngine.GUIText.
#include "Assets/Resources/ResourceManager.h"
#include "Bindings/InternalCallTable.h"
#include "Graphics/Shaders/Material.h"
#include "Gui/GUIText.h"
#include "Scripting/InternalCall.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
GUIText& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<GUIText>(self);
}

void GUIText_set_text(MonoObject* self, MonoString* text)
{
    Self(self).SetText(text != nullptr ? ScriptingStringToStdString(text) : std::string());
}

// The text's own copy, made on first use from its material or the built-in font material.
MonoObject* GUIText_get_material(MonoObject* self)
{
    GUIText& text = Self(self);
    Material* material = text.GetMaterial();
    if (material == nullptr)
        material = ObjectCast<Material>(ResourceManager::GetBuiltinResource(ClassID::Material, "Font.mat"));
    if (material == nullptr)
        return nullptr;
    Material* copy = Material::GetInstantiatedMaterial(material, text.GetInstanceID(), false);
    if (copy != nullptr && copy != material)
        text.SetMaterial(copy);
    return ObjectToScriptingWrapper(copy);
}

void GUIText_INTERNAL_CALL_Internal_SetPixelOffset(MonoObject* self, const Vector2f* offset)
{
    Self(self).SetPixelOffset(*offset);
}

const InternalCallTable kGUITextCalls("VeltoEngine.GUIText",
                                      {
                                          INTERNAL_CALL("set_text", GUIText_set_text),
                                          INTERNAL_CALL("get_material", GUIText_get_material),
                                          INTERNAL_CALL("INTERNAL_CALL_Internal_SetPixelOffset",
                                                        GUIText_INTERNAL_CALL_Internal_SetPixelOffset),
                                      });
} // namespace
