// The real roots of a cubic polynomial, for the turning points of integrated curves. Worked in double precision with
// the thresholds of single-precision data. Pure function; any thread.
#pragma once

#include <array>

struct CubicRoots
{
    std::array<float, 3> values{};
    int count = 0;
};

// The real roots of a*x^3 + b*x^2 + c*x + d; a nearly zero leading term gives the quadratic's roots.
CubicRoots SolveCubic(double a, double b, double c, double d);
