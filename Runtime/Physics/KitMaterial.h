// A surface's friction and bounce as the simulation applies them: one entry of the physics manager's material table,
// which each collider names by index. Entry 0 is the default material of every surface that names no other. Two
// touching surfaces combine each value with the mode that ranks higher of their two modes.
#pragma once

#include <cstdint>

// Ranked in this order: when two surfaces differ, the later mode is used.
enum class MaterialCombine : std::int32_t
{
    Average = 0,
    Minimum = 1,
    Multiply = 2,
    Maximum = 3,
};

struct KitMaterial
{
    // Friction while the surfaces slide over each other, and while they rest on each other.
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    // The part of the approach speed that a bounce gives back: 0 none, 1 all of it.
    float restitution = 0.0f;
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine restitutionCombine = MaterialCombine::Average;
    // A surface without friction makes every contact it has frictionless.
    bool frictionDisabled = false;
};

// One value of two touching surfaces, combined by the higher-ranked of their modes.
float CombineMaterialValue(float a, MaterialCombine modeA, float b, MaterialCombine modeB);
