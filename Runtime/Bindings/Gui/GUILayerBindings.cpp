// The internal call of VeltoEngine.GUILayer: the GUI element under a screen point.
#include "Bindings/InternalCallTable.h"
#include "Core/Math/Vector3f.h"
#include "Gui/GUIElement.h"
#include "Gui/GUILayer.h"
#include "Scripting/InternalCall.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
MonoObject* GUILayer_INTERNAL_CALL_HitTest(MonoObject* self, const Vector3f* position)
{
    GUILayer& layer = GetNativeObjectOrRaise<GUILayer>(self);
    return ObjectToScriptingWrapper(layer.HitTest({position->x, position->y}));
}

const InternalCallTable kGUILayerCalls("VeltoEngine.GUILayer",
                                       {
                                           INTERNAL_CALL("INTERNAL_CALL_HitTest", GUILayer_INTERNAL_CALL_HitTest),
                                       });
} // namespace
