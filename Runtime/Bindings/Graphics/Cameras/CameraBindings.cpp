// The internal calls of VeltoEngine.Camera.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/GameObjectQueries.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingObjectServices.h"
#include "Scripting/ScriptingWrapper.h"

#include <vector>

namespace
{
// Lets scripts read and change native cameras. A call on an instance first goes through Self,
// which turns the managed object into a Camera reference or raises, so the bodies carry no null
// check of their own. They then forward to a single Camera method: rectangles cross through
// pointers, points come in by pointer and go back by value, and masks, flags and modes cross as
// int. The main camera and the camera list need no instance and come from engine-wide lookups. The
// table at the end ties the functions to their managed names.
Camera& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<Camera>(self);
}

float Camera_get_fieldOfView(MonoObject* self)
{
    return Self(self).GetFieldOfView();
}

void Camera_set_fieldOfView(MonoObject* self, float degrees)
{
    Self(self).SetFieldOfView(degrees);
}

float Camera_get_nearClipPlane(MonoObject* self)
{
    return Self(self).GetNear();
}

float Camera_get_farClipPlane(MonoObject* self)
{
    return Self(self).GetFar();
}

float Camera_get_orthographicSize(MonoObject* self)
{
    return Self(self).GetOrthographicSize();
}

void Camera_set_orthographicSize(MonoObject* self, float size)
{
    Self(self).SetOrthographicSize(size);
}

bool Camera_get_orthographic(MonoObject* self)
{
    return Self(self).GetOrthographic();
}

void Camera_set_orthographic(MonoObject* self, bool orthographic)
{
    Self(self).SetOrthographic(orthographic);
}

float Camera_get_depth(MonoObject* self)
{
    return Self(self).GetDepth();
}

// The mask crosses as a signed int with its bits unchanged, so a mask that has bit 31 set reads as
// a negative number in scripts.
int Camera_get_cullingMask(MonoObject* self)
{
    return static_cast<int>(Self(self).GetCullingMask());
}

int Camera_get_eventMask(MonoObject* self)
{
    return static_cast<int>(Self(self).GetEventMask());
}

// The cast keeps the bit pattern: -1 from a script becomes 0xFFFFFFFF, which selects all 32 bits.
void Camera_set_eventMask(MonoObject* self, int mask)
{
    Self(self).SetEventMask(static_cast<std::uint32_t>(mask));
}

// The rectangle goes back through a pointer to the caller's storage, which must be valid because
// it is written without a test. Self runs before the write, so the storage is untouched when it
// raises.
void Camera_INTERNAL_get_rect(MonoObject* self, Rectf* rect)
{
    *rect = Self(self).GetNormalizedViewportRect();
}

void Camera_INTERNAL_set_rect(MonoObject* self, const Rectf* rect)
{
    Self(self).SetNormalizedViewportRect(*rect);
}

// Has no setter beside it in the table; scripts change the viewport through the normalized
// rectangle instead.
void Camera_INTERNAL_get_pixelRect(MonoObject* self, Rectf* rect)
{
    *rect = Self(self).GetPixelRect();
}

MonoObject* Camera_get_targetTexture(MonoObject* self)
{
    return ObjectToScriptingWrapper(Self(self).GetTargetTexture());
}

// Taken from the same rectangle as INTERNAL_get_pixelRect, so the two agree. It stays a float, and
// a fractional width is not rounded here.
float Camera_get_pixelWidth(MonoObject* self)
{
    return Self(self).GetPixelRect().width;
}

float Camera_get_pixelHeight(MonoObject* self)
{
    return Self(self).GetPixelRect().height;
}

int Camera_get_clearFlags(MonoObject* self)
{
    return static_cast<int>(Self(self).GetClearFlags());
}

// The flags go on as raw bits without a range check in this function.
void Camera_set_clearFlags(MonoObject* self, int flags)
{
    Self(self).SetClearFlags(static_cast<std::uint32_t>(flags));
}

// The point is read straight through the pointer, so it must not be null. The other point
// conversions below follow the same pattern and differ only in the Camera method they call.
Vector3f Camera_WorldToScreenPoint(MonoObject* self, const Vector3f* position)
{
    return Self(self).WorldToScreenPoint(*position);
}

Vector3f Camera_WorldToViewportPoint(MonoObject* self, const Vector3f* position)
{
    return Self(self).WorldToViewportPoint(*position);
}

Vector3f Camera_ViewportToWorldPoint(MonoObject* self, const Vector3f* position)
{
    return Self(self).ViewportToWorldPoint(*position);
}

Vector3f Camera_ScreenToWorldPoint(MonoObject* self, const Vector3f* position)
{
    return Self(self).ScreenToWorldPoint(*position);
}

Vector3f Camera_ScreenToViewportPoint(MonoObject* self, const Vector3f* position)
{
    return Self(self).ScreenToViewportPoint(*position);
}

// The Ray is returned by value as a whole struct, so its native layout has to match the managed
// one.
Ray Camera_ScreenPointToRay(MonoObject* self, const Vector3f* position)
{
    return Self(self).ScreenPointToRay(*position);
}

// Static on the managed side, hence no self. The search runs again on each call and nothing is
// kept here, so a script that reads it often pays for it each time.
MonoObject* Camera_get_main()
{
    return ObjectToScriptingWrapper(FindMainCamera());
}

// Builds a new array on each call, offscreen cameras first and onscreen ones after them. Entries
// that no longer resolve are left out: with one offscreen and three onscreen entries, one of them
// dead, the array holds three cameras.
MonoArray* Camera_get_allCameras()
{
    // Holds base-class pointers because that is what the array helper takes; the cameras are
    // collected first since the final length is known only after the dead entries are dropped.
    std::vector<Object*> cameras;
    const RenderManager& manager = GetRenderManager();
    // Iterates over pointers to the two lists so that neither list is copied.
    for (const auto* list : {&manager.GetOffscreenCameras(), &manager.GetOnscreenCameras()})
    {
        for (const PPtr<Camera>& camera : *list)
        {
            // Get gives null when the reference has no live camera behind it, and such an entry
            // must not reach the array.
            if (Camera* native = camera.Get())
                cameras.push_back(native);
        }
    }
    return CreateWrapperArray(GetScriptingManager()->GetScriptingClassByIndex(ClassID::Camera), cameras);
}

int Camera_get_depthTextureMode(MonoObject* self)
{
    return static_cast<int>(Self(self).GetDepthTextureMode());
}

void Camera_set_depthTextureMode(MonoObject* self, int mode)
{
    Self(self).SetDepthTextureMode(static_cast<std::uint32_t>(mode));
}

// Mono finds these functions by name and does not compare parameter lists, so a changed signature
// here needs the same change in the managed declaration. The INTERNAL_CALL_ prefix is part of the
// managed name, even where the native function leaves it out.
const InternalCallTable kCameraCalls(
    "VeltoEngine.Camera", {
                              INTERNAL_CALL("get_fieldOfView", Camera_get_fieldOfView),
                              INTERNAL_CALL("set_fieldOfView", Camera_set_fieldOfView),
                              INTERNAL_CALL("get_nearClipPlane", Camera_get_nearClipPlane),
                              INTERNAL_CALL("get_farClipPlane", Camera_get_farClipPlane),
                              INTERNAL_CALL("get_orthographicSize", Camera_get_orthographicSize),
                              INTERNAL_CALL("set_orthographicSize", Camera_set_orthographicSize),
                              INTERNAL_CALL("get_orthographic", Camera_get_orthographic),
                              INTERNAL_CALL("set_orthographic", Camera_set_orthographic),
                              INTERNAL_CALL("get_depth", Camera_get_depth),
                              INTERNAL_CALL("get_cullingMask", Camera_get_cullingMask),
                              INTERNAL_CALL("get_eventMask", Camera_get_eventMask),
                              INTERNAL_CALL("set_eventMask", Camera_set_eventMask),
                              INTERNAL_CALL("INTERNAL_get_rect", Camera_INTERNAL_get_rect),
                              INTERNAL_CALL("INTERNAL_set_rect", Camera_INTERNAL_set_rect),
                              INTERNAL_CALL("INTERNAL_get_pixelRect", Camera_INTERNAL_get_pixelRect),
                              INTERNAL_CALL("get_targetTexture", Camera_get_targetTexture),
                              INTERNAL_CALL("get_pixelWidth", Camera_get_pixelWidth),
                              INTERNAL_CALL("get_pixelHeight", Camera_get_pixelHeight),
                              INTERNAL_CALL("get_clearFlags", Camera_get_clearFlags),
                              INTERNAL_CALL("set_clearFlags", Camera_set_clearFlags),
                              INTERNAL_CALL("INTERNAL_CALL_WorldToScreenPoint", Camera_WorldToScreenPoint),
                              INTERNAL_CALL("INTERNAL_CALL_WorldToViewportPoint", Camera_WorldToViewportPoint),
                              INTERNAL_CALL("INTERNAL_CALL_ViewportToWorldPoint", Camera_ViewportToWorldPoint),
                              INTERNAL_CALL("INTERNAL_CALL_ScreenToWorldPoint", Camera_ScreenToWorldPoint),
                              INTERNAL_CALL("INTERNAL_CALL_ScreenToViewportPoint", Camera_ScreenToViewportPoint),
                              INTERNAL_CALL("INTERNAL_CALL_ScreenPointToRay", Camera_ScreenPointToRay),
                              INTERNAL_CALL("get_main", Camera_get_main),
                              INTERNAL_CALL("get_allCameras", Camera_get_allCameras),
                              INTERNAL_CALL("get_depthTextureMode", Camera_get_depthTextureMode),
                              INTERNAL_CALL("set_depthTextureMode", Camera_set_depthTextureMode),
                          });
} // namespace
