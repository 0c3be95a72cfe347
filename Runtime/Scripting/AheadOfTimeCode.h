// The managed code that an executable carries compiled ahead of time. The build generates one static AheadOfTimeCode
// in each executable that runs that way (cmake/Managed.cmake); with none, the runtime compiles managed code as it
// runs. The modules are the runtime's records of compiled assemblies; they live as long as the process.
#pragma once

#include <span>

class AheadOfTimeCode
{
public:
    // Runs during static initialisation, before main.
    explicit AheadOfTimeCode(std::span<void** const> modules);
};

// Empty in an executable without ahead-of-time code.
std::span<void** const> GetAheadOfTimeModules();
