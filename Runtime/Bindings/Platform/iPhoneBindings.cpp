// The internal calls of VeltoEngine.iPhone.
#include "Bindings/InternalCallTable.h"
#include "Platform/DeviceInfo.h"

namespace
{
// The number comes straight from the device query and is not translated here.
int iPhone_get_generation()
{
    return GetDeviceGeneration();
}

// The lower-case class name must stay as managed code spells it.
const InternalCallTable kiPhoneCalls("VeltoEngine.iPhone", {
                                                               INTERNAL_CALL("get_generation", iPhone_get_generation),
                                                           });
} // namespace
