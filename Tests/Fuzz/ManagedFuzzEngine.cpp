#include "Tests/Fuzz/ManagedFuzzEngine.h"

#include "Assets/Files/PathNamePersistentManager.h"
#include "Core/Files/PathName.h"
#include "Core/Memory/MemoryManager.h"
#include "Objects/ObjectModel.h"
#include "Objects/Settings/BuildSettings.h"
#include "Platform/PlayerPreferences.h"
#include "Player/EngineClasses.h"
#include "Player/GlobalManagers.h"
#include "Player/ScriptingStartup.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingStrings.h"
#include "Tests/Fuzz/FuzzEngine.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

// libFuzzer reads these beside its own counters after each input and clears them before the next, so that managed
// code, which its instrumentation does not see, guides it too: each counter stands for sequence points of the readers'
// assemblies, and holds how often they ran in the last input.
constexpr std::size_t kManagedCounterCount = 1 << 16;
__attribute__((section("__libfuzzer_extra_counters"))) std::uint8_t g_ManagedCounters[kManagedCounterCount];

namespace
{
constexpr std::string_view kReadersClass = "FuzzedReaders";
// The assemblies whose code counts: the readers and what they parse with.
constexpr std::array<std::string_view, 5> kCoveredImages = {"Assembly-CSharp", "Assembly-CSharp-firstpass",
                                                            "VeltoEngine", "System.Json", "FuzzedReaders"};

// What the runtime reports of the methods it compiled with coverage counters, as the change of each point's count
// over one input.
class ManagedCoverage
{
public:
    // Before the runtime starts: the runtime takes coverage requests only then.
    void Enable()
    {
        m_Handle = mono_profiler_create(nullptr);
        if (!mono_profiler_enable_coverage())
            FailFuzzCheck("The script runtime does not count coverage");
        mono_profiler_set_coverage_filter_callback(m_Handle, &ManagedCoverage::Filter);
    }

    // After an input: sets the counters of the points that ran in it.
    void Collect()
    {
        s_Collecting = this;
        for (MonoMethod* method : s_Methods)
            mono_profiler_get_coverage_data(m_Handle, method, &ManagedCoverage::Count);
        s_Collecting = nullptr;
    }

private:
    static mono_bool Filter(MonoProfiler*, MonoMethod* method)
    {
        const std::string_view image = mono_image_get_name(mono_class_get_image(mono_method_get_class(method)));
        if (std::ranges::find(kCoveredImages, image) == kCoveredImages.end())
            return false;
        s_Methods.push_back(method);
        return true;
    }

    static void Count(MonoProfiler*, const MonoProfilerCoverageData* data)
    {
        const std::uint64_t point =
            reinterpret_cast<std::uintptr_t>(data->method) * 0x9E3779B97F4A7C15ull ^ data->il_offset;
        std::uint32_t& seen = s_Collecting->m_Counts[point];
        const std::uint32_t delta = data->counter - seen;
        seen = data->counter;
        if (delta == 0)
            return;
        std::uint8_t& counter = g_ManagedCounters[(point ^ point >> 29) % kManagedCounterCount];
        counter = static_cast<std::uint8_t>(std::min<std::uint32_t>(counter + delta, 255));
    }

    static inline std::vector<MonoMethod*> s_Methods;
    static inline ManagedCoverage* s_Collecting = nullptr;
    MonoProfilerHandle m_Handle = nullptr;
    std::unordered_map<std::uint64_t, std::uint32_t> m_Counts;
};

ManagedCoverage s_Coverage;

MonoClass* s_Readers = nullptr;

// The run's home folder, removed as the process exits so that runs leave nothing behind.
std::string s_Home;

void RemoveHome()
{
    std::error_code ignored;
    std::filesystem::remove_all(s_Home, ignored);
}

MonoClass* StartEngine()
{
    s_Home = (std::filesystem::temp_directory_path() / "velto-managed-fuzz-XXXXXX").string();
    if (mkdtemp(s_Home.data()) == nullptr)
        FailFuzzCheck("Could not make a home folder");
    std::atexit(RemoveHome);
    setenv("VELTO_HOME", s_Home.c_str(), 1);
    // A native crash is the sanitiser's to report.
    setenv("MONO_DEBUG", "no-gdb-backtrace", 1);
    MemoryManager::ThreadInitialize();
    // As the player opens it: the file under the home folder.
    OpenPlayerPreferences();
    const std::string dataFolder = MANAGED_FUZZ_DATA_FOLDER;
    SetBaseFolder(dataFolder);
    s_Coverage.Enable();
    if (!InitializeScripting(dataFolder))
        FailFuzzCheck("The script runtime did not start on " + dataFolder);
    InitializeObjectModel(RegisterEngineClasses);
    // It must outlive every object, so it is never destroyed.
    new PathNamePersistentManager();
    std::string error = PreloadGlobalManagers(kMainDataFileName);
    if (error.empty())
        error = PlayerLoadGlobalManagers(kMainDataFileName);
    if (!error.empty())
        FailFuzzCheck("The global managers did not load: " + error);
    MonoClass* readers =
        GetMonoManager() != nullptr ? GetMonoManager()->FindClassInAllImages("", kReadersClass) : nullptr;
    if (readers == nullptr)
        FailFuzzCheck("The class FuzzedReaders is not loaded from " + dataFolder);
    return readers;
}
} // namespace

// The runtime keeps caches of its own for as long as it runs, which it makes as managed code first runs, and what the
// engine made at its start is held there; what the engine's own code leaks as it reads an input is still found.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0.so\nleak:ManagedFuzzEngine::Start\n";
}

namespace ManagedFuzzEngine
{
void Start()
{
    if (s_Readers != nullptr)
        return;
    s_Readers = StartEngine();
    // What the readers make once and keep, such as a singleton's game object.
    ScriptingInvocation invocation(s_Readers, "Prepare");
    MonoObject* exception = nullptr;
    invocation.Invoke(&exception);
    if (exception != nullptr)
        FailFuzzCheck("FuzzedReaders.Prepare threw");
}

void Read(std::string_view method, std::span<const std::uint8_t> data)
{
    Start();
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), data.size());
    if (!data.empty())
        std::memcpy(mono_array_addr_with_size(bytes, 1, 0), data.data(), data.size());
    ScriptingInvocation invocation(s_Readers, method);
    invocation.arguments.AddArray(bytes);
    invocation.logException = false;
    MonoObject* exception = nullptr;
    invocation.Invoke(&exception);
    s_Coverage.Collect();
    if (exception != nullptr)
    {
        MonoObject* failure = nullptr;
        MonoString* text = mono_object_to_string(exception, &failure);
        const std::string message =
            "FuzzedReaders." + std::string(method) +
            " threw: " + (failure == nullptr && text != nullptr ? ScriptingStringToStdString(text) : "an exception");
        // Not an abort: the runtime answers that with its own crash report and ends the process before the fuzzer
        // can keep the input, which it does when the target exits.
        std::fprintf(stderr, "%s\n", message.c_str());
        std::exit(1);
    }
}
} // namespace ManagedFuzzEngine
