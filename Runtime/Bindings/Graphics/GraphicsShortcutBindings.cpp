// The internal calls behind the camera, light and renderer properties of VeltoEngine.Component and
// VeltoEngine.GameObject, and GameObject.CreatePrimitive.
#include "Bindings/InternalCallTable.h"
#include "Bindings/Objects/ComponentShortcuts.h"
#include "Graphics/Renderers/PrimitiveObjects.h"
#include "Objects/GameObject.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Answers the camera, light and renderer properties for both components and game objects. A getter
// only picks a class ID and a lookup mode and leaves the search to a shared helper, one for
// components and one for game objects. CreatePrimitive is the exception: it makes a new object and
// returns its wrapper. Two tables bind the calls, one for each managed class.
MonoObject* Component_get_camera(MonoObject* self)
{
    return GetComponentShortcut(self, ClassID::Camera, ShortcutLookup::Exact);
}

MonoObject* Component_get_light(MonoObject* self)
{
    return GetComponentShortcut(self, ClassID::Light, ShortcutLookup::Exact);
}

// Uses the Derived lookup, unlike camera and light: Renderer stands for a family of classes, and
// an exact match would miss a component whose own class only derives from it.
MonoObject* Component_get_renderer(MonoObject* self)
{
    return GetComponentShortcut(self, ClassID::Renderer, ShortcutLookup::Derived);
}

MonoObject* GameObject_get_camera(MonoObject* self)
{
    return GetGameObjectShortcut(self, ClassID::Camera, ShortcutLookup::Exact);
}

MonoObject* GameObject_get_light(MonoObject* self)
{
    return GetGameObjectShortcut(self, ClassID::Light, ShortcutLookup::Exact);
}

// Has to use the same class ID and lookup as Component_get_renderer, or a component and its game
// object could give different answers.
MonoObject* GameObject_get_renderer(MonoObject* self)
{
    return GetGameObjectShortcut(self, ClassID::Renderer, ShortcutLookup::Derived);
}

// The type goes on as a plain int, with no range check here.
MonoObject* GameObject_CreatePrimitive(int type)
{
    return ObjectToScriptingWrapper(CreatePrimitive(type));
}

const InternalCallTable kComponentGraphicsCalls("VeltoEngine.Component",
                                                {
                                                    INTERNAL_CALL("get_camera", Component_get_camera),
                                                    INTERNAL_CALL("get_light", Component_get_light),
                                                    INTERNAL_CALL("get_renderer", Component_get_renderer),
                                                });

// Separate from the table above because a table registers its names under one managed class.
const InternalCallTable kGameObjectGraphicsCalls("VeltoEngine.GameObject",
                                                 {
                                                     INTERNAL_CALL("get_camera", GameObject_get_camera),
                                                     INTERNAL_CALL("get_light", GameObject_get_light),
                                                     INTERNAL_CALL("get_renderer", GameObject_get_renderer),
                                                     INTERNAL_CALL("CreatePrimitive", GameObject_CreatePrimitive),
                                                 });
} // namespace
