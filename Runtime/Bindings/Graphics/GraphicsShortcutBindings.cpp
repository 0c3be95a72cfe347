// The internal calls behind the camera, light and renderer properties of VeltoEngine.Component and
// VeltoEngine.GameObject, and GameObject.CreatePrimitive.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Renderers/PrimitiveObjects.h"
#include "Objects/GameObject.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
GameObject& GameObjectOfComponentOrRaise(MonoObject* self)
{
    GameObject* gameObject = GetNativeObjectOrRaise<Component>(self).GetGameObject();
    if (gameObject == nullptr)
        RaiseVeltoException("The component is not attached to any game object!");
    return *gameObject;
}

MonoObject* Component_get_camera(MonoObject* self)
{
    return ObjectToScriptingWrapper(GameObjectOfComponentOrRaise(self).GetComponentExact(ClassID::Camera));
}

MonoObject* Component_get_light(MonoObject* self)
{
    return ObjectToScriptingWrapper(GameObjectOfComponentOrRaise(self).GetComponentExact(ClassID::Light));
}

MonoObject* Component_get_renderer(MonoObject* self)
{
    return ObjectToScriptingWrapper(GameObjectOfComponentOrRaise(self).QueryComponent(ClassID::Renderer));
}

MonoObject* GameObject_get_camera(MonoObject* self)
{
    return ObjectToScriptingWrapper(GetNativeObjectOrRaise<GameObject>(self).GetComponentExact(ClassID::Camera));
}

MonoObject* GameObject_get_light(MonoObject* self)
{
    return ObjectToScriptingWrapper(GetNativeObjectOrRaise<GameObject>(self).GetComponentExact(ClassID::Light));
}

MonoObject* GameObject_get_renderer(MonoObject* self)
{
    return ObjectToScriptingWrapper(GetNativeObjectOrRaise<GameObject>(self).QueryComponent(ClassID::Renderer));
}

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

const InternalCallTable kGameObjectGraphicsCalls("VeltoEngine.GameObject",
                                                 {
                                                     INTERNAL_CALL("get_camera", GameObject_get_camera),
                                                     INTERNAL_CALL("get_light", GameObject_get_light),
                                                     INTERNAL_CALL("get_renderer", GameObject_get_renderer),
                                                     INTERNAL_CALL("CreatePrimitive", GameObject_CreatePrimitive),
                                                 });
} // namespace
