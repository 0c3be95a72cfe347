/*
 * Holds one plain pointer, null until set and never deleted here.
 */
#include "Graphics/Cameras/CameraTargets.h"

namespace
{
CameraTargets* s_Targets = nullptr;
}

void SetCameraTargets(CameraTargets* targets)
{
    s_Targets = targets;
}

CameraTargets* GetCameraTargets()
{
    return s_Targets;
}
