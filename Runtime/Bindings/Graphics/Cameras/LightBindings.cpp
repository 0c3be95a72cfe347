// The internal calls of VeltoEngine.Light.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Cameras/Light.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Forwards colour, intensity and range from scripts to native lights. Self resolves the managed
// object to a Light or raises, and the call then hands over one value, colours by pointer and
// floats by value. In this table only the colour can be read back; intensity and range have
// setters alone.
Light& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<Light>(self);
}

void Light_INTERNAL_get_color(MonoObject* self, ColorRGBAf* color)
{
    *color = Self(self).GetColor();
}

void Light_INTERNAL_set_color(MonoObject* self, const ColorRGBAf* color)
{
    Self(self).SetColor(*color);
}

void Light_set_intensity(MonoObject* self, float intensity)
{
    Self(self).SetIntensity(intensity);
}

void Light_set_range(MonoObject* self, float range)
{
    Self(self).SetRange(range);
}

const InternalCallTable kLightCalls("VeltoEngine.Light",
                                    {
                                        INTERNAL_CALL("INTERNAL_get_color", Light_INTERNAL_get_color),
                                        INTERNAL_CALL("INTERNAL_set_color", Light_INTERNAL_set_color),
                                        INTERNAL_CALL("set_intensity", Light_set_intensity),
                                        INTERNAL_CALL("set_range", Light_set_range),
                                    });
} // namespace
