// Starts and stops the embedded managed runtime, once for each process: it cannot start again after it stopped.
// Managed code runs compiled ahead of time when the executable carries such code (Scripting/AheadOfTimeCode.h), and
// through the JIT otherwise; either way expressions keep double-precision intermediates. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kRootDomainName = "Velto Root Domain";

// The first folder is where the runtime finds its class libraries; all of them are searched for assemblies. Creates
// the root domain and makes the calling thread the runtime's main thread. The internal calls are registered next,
// before any managed code runs. False when the runtime could not start, or was started before.
bool InitializeMonoRuntime(const std::vector<std::string>& assemblyFolders, std::string_view configFolder);

// Between a successful start and its clean-up.
bool IsMonoRuntimeRunning();
bool IsRunningAheadOfTime();

void CleanupMonoRuntime();

// Collects all generations, then answers the bytes that the managed heap's live objects take.
std::int64_t CollectAndMeasureManagedHeap();
