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
    TouchRecord record{};
    GetTouchTable().GetTouch(index, record);
    return record;
}

const InternalCallTable kInputCalls("VeltoEngine.Input", {
                                                             INTERNAL_CALL("get_touchCount", Input_get_touchCount),
                                                             INTERNAL_CALL("GetTouch", Input_GetTouch),
                                                         });
} // namespace
