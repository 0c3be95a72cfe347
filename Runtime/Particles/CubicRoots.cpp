/*
 * Finds one real root in closed form, divides it out and takes the other roots from the remaining
 * quadratic. A vanishing leading term drops the problem to a quadratic and then to a line, so the
 * count runs from 0 to 3.
 */
#include "Particles/CubicRoots.h"

#include <cmath>

namespace
{
constexpr double kSmallCubic = static_cast<double>(1e-4f);
constexpr double kSmall = static_cast<double>(1e-5f);

void AddRoot(CubicRoots& roots, double value)
{
    roots.values[static_cast<std::size_t>(roots.count)] = static_cast<float>(value);
    ++roots.count;
}

// Solves b*x^2 + c*x + d. If b and c are both nearly zero there is no root, even for d = 0. A zero
// discriminant adds the same root twice.
void AddQuadraticRoots(CubicRoots& roots, double b, double c, double d)
{
    if (std::abs(b) < kSmall)
    {
        if (std::abs(c) > kSmall)
            AddRoot(roots, -d / c);
        return;
    }
    const double discriminant = c * c - 4.0 * b * d;
    if (discriminant < 0.0)
        return;
    const double root = std::sqrt(discriminant);
    AddRoot(roots, (root - c) / (2.0 * b));
    AddRoot(roots, (-c - root) / (2.0 * b));
}
} // namespace

CubicRoots SolveCubic(double a, double b, double c, double d)
{
    CubicRoots roots;
    if (std::abs(a) < kSmallCubic)
    {
        AddQuadraticRoots(roots, b, c, d);
        return roots;
    }
    // Substituting x = y - f leaves y^3 + 3p*y + 2q = 0. For x^3 - 6x^2 + 11x - 6, f = -2, p =
    // -1/3 and q = 0, so the cosine branch gives x0 = 3; the quadratic x^2 - 3x + 2 then gives 2
    // and 1.
    const double f = b / (3.0 * a);
    const double p = c / (3.0 * a) - f * f;
    const double q = f * f * f - f * c / (2.0 * a) + d / (2.0 * a);
    double x0 = 0.0;
    if (p * p * p + q * q >= 0.0)
    {
        const double w = std::sqrt(p * p * p + q * q) - q;
        const double s = std::cbrt(w);
        x0 = s != 0.0 ? s - p / s - f : -f;
    }
    else
    {
        const double r = std::sqrt(-p * p * p);
        const double cubeRoot = std::cbrt(r);
        x0 = (cubeRoot - p / cubeRoot) * std::cos(std::acos(-q / r) / 3.0) - f;
    }
    AddRoot(roots, x0);

    // Divide x0 out, in single precision, and take the quadratic's roots.
    const float fa = static_cast<float>(a);
    const float fx = static_cast<float>(x0);
    const float qb = fa * fx + static_cast<float>(b);
    const float qc = fa * fx * fx + static_cast<float>(b) * fx + static_cast<float>(c);
    AddQuadraticRoots(roots, fa, qb, qc);
    return roots;
}
