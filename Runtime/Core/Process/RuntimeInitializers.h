// The set-up and clean-up of process-wide tables. Modules register a pair of functions before main runs;
// start-up runs them in that order and shutdown runs them backwards. Main thread only.
#pragma once

using RuntimeFunction = void (*)();

// Either function may be null.
void RegisterRuntimeInitializeAndCleanup(RuntimeFunction initialize, RuntimeFunction cleanup);

// Pairs that an initialiser registers are run too.
void ExecuteRuntimeInitializations();
void ExecuteRuntimeCleanups();

// Registers from a source file: `const RuntimeInitializer s_Initializer(CreateTable, DestroyTable);`
struct RuntimeInitializer
{
    RuntimeInitializer(RuntimeFunction initialize, RuntimeFunction cleanup)
    {
        RegisterRuntimeInitializeAndCleanup(initialize, cleanup);
    }
};
