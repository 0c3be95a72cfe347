/*
 * Multiplies an inverse falloff by a linear fade, so t = 0.82 gives half of 1/21.5.
 */
#include "Graphics/Cameras/LightAttenuation.h"

float EvaluateLightAttenuation(float t)
{
    constexpr float kFadeStart = 0.64f;
    if (t > 1.0f)
        return 0.0f;
    const float falloff = 1.0f / (1.0f + 25.0f * t);
    if (t < kFadeStart)
        return falloff;
    return falloff * (1.0f - (t - kFadeStart) / (1.0f - kFadeStart));
}
