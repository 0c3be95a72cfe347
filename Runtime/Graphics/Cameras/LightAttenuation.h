// The falloff of point and spot lights over the fraction t of their range: steep near the light, fading to
// nothing between 64% of the range and the range itself. The built-in attenuation texture samples it.
#pragma once

float EvaluateLightAttenuation(float t);
