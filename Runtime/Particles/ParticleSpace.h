// Small helpers that the modules share: which matrix takes a module's vectors into the space the system simulates in,
// and the map of a range onto 0..1. Plain functions of their arguments; any thread.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Vector2f.h"
#include "Particles/ParticleRunState.h"

// A module's vectors are in world space when `vectorsInWorld`; the system simulates in world space when
// `simulatesInWorld`. When the two differ, `matrix` takes module vectors into the simulation space (localToWorld for
// a world-space system, its inverse for a local one) and the answer is true; otherwise `matrix` is the identity.
inline bool GetSpaceConversion(bool simulatesInWorld, bool vectorsInWorld, const ParticleRunState& state,
                               Matrix4x4f& matrix)
{
    if (simulatesInWorld == vectorsInWorld)
    {
        matrix = Matrix4x4f::kIdentity;
        return false;
    }
    matrix = simulatesInWorld ? state.localToWorld : state.worldToLocal;
    return true;
}

// The same, with the matrix back to the module's space in `inverse`.
inline bool GetSpaceConversion(bool simulatesInWorld, bool vectorsInWorld, const ParticleRunState& state,
                               Matrix4x4f& matrix, Matrix4x4f& inverse)
{
    if (simulatesInWorld == vectorsInWorld)
    {
        matrix = Matrix4x4f::kIdentity;
        inverse = Matrix4x4f::kIdentity;
        return false;
    }
    matrix = simulatesInWorld ? state.localToWorld : state.worldToLocal;
    inverse = simulatesInWorld ? state.worldToLocal : state.localToWorld;
    return true;
}

// (scale, offset) such that v * scale + offset maps [lowest, highest] onto [0, 1].
inline Vector2f RangeToUnit(float lowest, float highest)
{
    const float scale = 1.0f / (highest - lowest);
    return Vector2f(scale, -lowest * scale);
}
