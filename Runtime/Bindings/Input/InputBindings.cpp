// The internal calls of VeltoEngine.Input.
#include "Bindings/InternalCallTable.h"
#include "Input/TouchTable.h"

namespace
{
int Input_get_touchCount()
{
    return GetTouchTable().GetActiveTouchCount();
}

TouchRecord Input_GetTouch(int index)
{
    const TouchTable& touches = GetTouchTable();
    if (index < 0 || index >= touches.GetActiveTouchCount())
        RaiseVeltoException("Index out of bounds.");
    TouchRecord record{};
    if (!touches.GetTouch(index, record))
        RaiseVeltoException("Internal error.");
    return record;
}

const InternalCallTable kInputCalls("VeltoEngine.Input", {
                                                             INTERNAL_CALL("get_touchCount", Input_get_touchCount),
                                                             INTERNAL_CALL("GetTouch", Input_GetTouch),
                                                         });
} // namespace
