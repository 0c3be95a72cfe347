#include "Scripting/ScriptingRuntime.h"

#include "Core/Log/Console.h"
#include "Scripting/AheadOfTimeCode.h"
#include "Scripting/LivenessState.h"
#include "Scripting/ScriptingTypes.h"
#include "Scripting/StoppedWorld.h"
#include "Scripting/ThreadAttachment.h"

#include <mono/metadata/loader.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/threads.h>

#include <cstdlib>

namespace
{
// Float arithmetic is not narrowed to single precision between operations.
constexpr const char* kOptimizations = "-O=-float32";
constexpr const char* kRuntimeVersion = "v4.0.30319";
// The class library reaches the system (number formatting among much else) through one native library under these
// names. The installed runtime maps them in its own configuration, which is not read with our folders.
constexpr const char* kNativeShimNames[] = {"System.Native", "System.Net.Security.Native"};
constexpr const char* kNativeShimLibrary = "libmono-native.so";

std::vector<std::string> s_AssemblyFolders;
MonoDomain* s_RootDomain = nullptr;
bool s_HasStarted = false;

std::string JoinFolders(const std::vector<std::string>& folders)
{
    std::string joined;
    for (const std::string& folder : folders)
        joined += (joined.empty() ? "" : ":") + folder;
    return joined;
}

void UseAheadOfTimeCode()
{
    for (void** module : GetAheadOfTimeModules())
        mono_aot_register_module(module);
    mono_jit_set_aot_mode(MONO_AOT_MODE_FULL);
}
} // namespace

bool InitializeMonoRuntime(const std::vector<std::string>& assemblyFolders, std::string_view configFolder)
{
    if (s_HasStarted || assemblyFolders.empty())
        return false;
    s_HasStarted = true;
    s_AssemblyFolders = assemblyFolders;
    for (std::size_t index = 0; index < assemblyFolders.size(); ++index)
        PrintConsole("Mono path[%zu] = '%s'\n", index, assemblyFolders[index].c_str());
    const std::string config(configFolder);
    PrintConsole("Mono config path = '%s'\n", config.c_str());

    // With the default suspend policy a thread that waits in native code holds up every collection.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
    mono_set_dirs(assemblyFolders.front().c_str(), config.c_str());
    mono_set_assemblies_path(JoinFolders(assemblyFolders).c_str());
    mono_config_parse(nullptr);
    for (const char* name : kNativeShimNames)
        mono_dllmap_insert(nullptr, name, nullptr, kNativeShimLibrary, nullptr);
    char* options[] = {const_cast<char*>(kOptimizations)};
    mono_jit_parse_options(1, options);
    // Symbols give stack traces their files and lines. A profiler that counts coverage has already turned them on.
    if (!mono_debug_enabled())
        mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    if (IsRunningAheadOfTime())
        UseAheadOfTimeCode();

    // A fault outside managed code goes to the handler that was there before the runtime's (the engine's crash
    // report), which ends the process. The runtime's own report of it forks a debugger and allocates, and hangs when
    // the crash left the heap's lock held.
    mono_set_signal_chaining(true);
    LivenessState::WatchClassLayouts();
    WatchCollectorPauses();
    s_RootDomain = mono_jit_init_version(kRootDomainName.data(), kRuntimeVersion);
    if (s_RootDomain == nullptr)
        return false;
    mono_thread_set_main(mono_thread_current());
    return true;
}

bool IsMonoRuntimeRunning()
{
    return s_RootDomain != nullptr;
}

bool IsRunningAheadOfTime()
{
    return !GetAheadOfTimeModules().empty();
}

void CleanupMonoRuntime()
{
    if (s_RootDomain == nullptr)
        return;
    ForgetThreadsAttachedToScripting();
    mono_jit_cleanup(mono_get_root_domain());
    s_RootDomain = nullptr;
    s_AssemblyFolders.clear();
}

std::int64_t CollectAndMeasureManagedHeap()
{
    mono_gc_collect(mono_gc_max_generation());
    return mono_gc_get_used_size();
}
