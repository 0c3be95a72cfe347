// The native side of the test assembly's RendererProbe: what a test reads of renderers, materials and lights, which
// scripts cannot reach, such as the values of the materials a renderer draws with.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Cameras/Light.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Gui/GUIText.h"
#include "Objects/GameObject.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

#include <cmath>
#include <limits>

namespace
{
// A component of a colour of the renderer's material at `index`; NaN without one.
float RendererProbe_GetColorComponent(MonoObject* gameObjectWrapper, int index, MonoString* property, int component)
{
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    auto* gameObject = ResolveWrapperTo<GameObject>(gameObjectWrapper);
    auto* renderer = gameObject != nullptr ? gameObject->QueryComponent<Renderer>() : nullptr;
    if (renderer == nullptr || index < 0 || index >= renderer->GetMaterialCount() || component < 0 || component > 3)
        return kNone;
    auto* material = ObjectCast<Material>(FindObjectInMemory(renderer->GetMaterialID(index)));
    if (material == nullptr)
        return kNone;
    const ColorRGBAf color =
        material->GetColor(Fenwright::FastPropertyName::Init(ScriptingStringToStdString(property)));
    const float components[] = {color.r, color.g, color.b, color.a};
    return components[component];
}

// Scale x, y (0, 1) or offset x, y (2, 3) that the material keeps for a texture property; NaN without one.
float RendererProbe_GetTextureTransform(MonoObject* materialWrapper, MonoString* property, int index)
{
    auto* material = ResolveWrapperTo<Material>(materialWrapper);
    if (material == nullptr || index < 0 || index > 3)
        return std::numeric_limits<float>::quiet_NaN();
    const auto& texEnvs = material->GetSavedProperties().m_TexEnvs;
    const auto saved =
        texEnvs.find(SerializedPropertyName{Fenwright::FastPropertyName::Init(ScriptingStringToStdString(property))});
    if (saved == texEnvs.end())
        return std::numeric_limits<float>::quiet_NaN();
    const Vector2f& pair = index < 2 ? saved->second.m_Scale : saved->second.m_Offset;
    return index % 2 == 0 ? pair.x : pair.y;
}

// The light's intensity and range, which scripts can only set.
float RendererProbe_GetLightIntensity(MonoObject* light)
{
    return GetNativeObjectOrRaise<Light>(light).GetIntensity();
}

float RendererProbe_GetLightRange(MonoObject* light)
{
    return GetNativeObjectOrRaise<Light>(light).GetRange();
}

// The renderer's shadow switches, which scripts can only set: 1 when it casts shadows, plus 2 when it receives them.
int RendererProbe_GetShadowFlags(MonoObject* renderer)
{
    const Renderer& native = GetNativeObjectOrRaise<Renderer>(renderer);
    return (native.GetCastShadows() ? 1 : 0) | (native.GetReceiveShadows() ? 2 : 0);
}

// Axis 0 to 2 of the centre of the renderer's world bounds, which culling reads.
float RendererProbe_GetBoundsCenter(MonoObject* renderer, int axis)
{
    return GetNativeObjectOrRaise<Renderer>(renderer).GetWorldAABB().center[axis];
}

// Whether the mesh asks the device for buffers it may refill every frame.
bool RendererProbe_IsDynamic(MonoObject* mesh)
{
    return GetNativeObjectOrRaise<Mesh>(mesh).IsDynamic();
}

// The object's hide flags, which scripts can only set.
int RendererProbe_GetHideFlags(MonoObject* object)
{
    return static_cast<int>(GetNativeObjectOrRaise<Object>(object).GetHideFlags());
}

// The text a GUI text draws, which scripts can only set.
MonoString* RendererProbe_GetGuiText(MonoObject* text)
{
    return ScriptingStringNew(GetNativeObjectOrRaise<GUIText>(text).GetText());
}

// A component (0 x, 1 y) of the pixel offset a GUI text draws at, which scripts can only set.
float RendererProbe_GetGuiPixelOffset(MonoObject* text, int component)
{
    const Vector2f offset = GetNativeObjectOrRaise<GUIText>(text).GetPixelOffset();
    return component == 0 ? offset.x : offset.y;
}

const InternalCallTable kRendererProbeCalls("VeltoEngine.Testing.RendererProbe",
                                            {
                                                INTERNAL_CALL("GetColorComponent", RendererProbe_GetColorComponent),
                                                INTERNAL_CALL("GetTextureTransform", RendererProbe_GetTextureTransform),
                                                INTERNAL_CALL("GetLightIntensity", RendererProbe_GetLightIntensity),
                                                INTERNAL_CALL("GetLightRange", RendererProbe_GetLightRange),
                                                INTERNAL_CALL("GetShadowFlags", RendererProbe_GetShadowFlags),
                                                INTERNAL_CALL("GetBoundsCenter", RendererProbe_GetBoundsCenter),
                                                INTERNAL_CALL("IsDynamic", RendererProbe_IsDynamic),
                                                INTERNAL_CALL("GetHideFlags", RendererProbe_GetHideFlags),
                                                INTERNAL_CALL("GetGuiText", RendererProbe_GetGuiText),
                                                INTERNAL_CALL("GetGuiPixelOffset", RendererProbe_GetGuiPixelOffset),
                                            });
} // namespace
