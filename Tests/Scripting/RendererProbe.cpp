// The native side of the test assembly's RendererProbe: what a test reads of a game object's renderer, which scripts
// cannot reach, such as the values of the materials it draws with.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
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

const InternalCallTable kRendererProbeCalls("VeltoEngine.Testing.RendererProbe",
                                            {INTERNAL_CALL("GetColorComponent", RendererProbe_GetColorComponent)});
} // namespace
