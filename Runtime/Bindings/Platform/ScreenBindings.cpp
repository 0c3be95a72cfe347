// The internal calls of VeltoEngine.Screen. Before the screen manager exists the screen has no size.
#include "Bindings/InternalCallTable.h"
#include "Platform/ScreenManager.h"

namespace
{
// The manager is looked up on each call, so the answer changes from 0 to the real width as soon as
// there is one.
int Screen_get_width()
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int Screen_get_height()
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetHeight() : 0;
}

// The enum crosses to managed code as a plain int. With no manager the script gets the number of
// ScreenOrientation::Unknown.
int Screen_get_orientation()
{
    const ScreenManager* screen = GetScreenManager();
    return static_cast<int>(screen != nullptr ? screen->GetScreenOrientation() : ScreenOrientation::Unknown);
}

// These are the getters of three properties; C# names the getter of a property X get_X.
const InternalCallTable kScreenCalls("VeltoEngine.Screen", {
                                                               INTERNAL_CALL("get_width", Screen_get_width),
                                                               INTERNAL_CALL("get_height", Screen_get_height),
                                                               INTERNAL_CALL("get_orientation", Screen_get_orientation),
                                                           });
} // namespace
