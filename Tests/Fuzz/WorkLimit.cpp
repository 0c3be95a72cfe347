// Bounds each input of a fuzz target by the processor time it takes. The fuzzer's own limit is kept by the wall
// clock, which on a busy machine also counts the time an input waits for a core: a reader that is cheap enough would
// be a finding whenever the machine is busy enough. Linked into every target, this wraps the target's entry point and
// fails an input that took more than VELTO_FUZZ_WORK_SECONDS of the process's processor time, the target's limit; the
// fuzzer's wall-clock limit stays, several times looser, for an input that never ends.
//
// The variable of that name in the environment, when set, replaces the limit for one run (to see how close the kept
// inputs come to it, for example).
//
// An input past the limit is no crash: the wrapper says that it was too slow and how slow, keeps it where the fuzzer
// keeps its findings (its -artifact_prefix, or the -exact_artifact_path), named "slow-" and a hash of its bytes, and
// ends the process with the fuzzer's own code for an input that took too long.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

extern "C" int __real_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double WorkLimit()
{
    static const double limit = [] {
        const char* given = std::getenv("VELTO_FUZZ_WORK_SECONDS");
        if (given == nullptr || *given == '\0')
            return static_cast<double>(VELTO_FUZZ_WORK_SECONDS);
        char* end = nullptr;
        errno = 0;
        const double seconds = std::strtod(given, &end);
        if (errno != 0 || *end != '\0' || !(seconds > 0.0))
        {
            std::fprintf(stderr, "VELTO_FUZZ_WORK_SECONDS must be a number of seconds above 0, not \"%s\".\n", given);
            std::exit(2);
        }
        return seconds;
    }();
    return limit;
}

// What the fuzzer ends with when an input takes too long.
constexpr int kTooSlowExitCode = 70;

// The value of the fuzzer's flag `name` (given as "-name=value"; the last one counts), or nothing.
std::string FuzzerFlag(const std::string& name)
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string key = "-" + name + "=";
    std::string value;
    for (std::size_t begin = 0; begin < line.size();)
    {
        const std::size_t end = line.find('\0', begin);
        const std::string argument = line.substr(begin, end - begin);
        if (argument.compare(0, key.size(), key) == 0)
            value = argument.substr(key.size());
        begin = end == std::string::npos ? line.size() : end + 1;
    }
    return value;
}

// Where the fuzzer would keep a finding, for a slow input of these bytes.
std::string SlowInputPath(const std::uint8_t* data, std::size_t size)
{
    if (std::string exact = FuzzerFlag("exact_artifact_path"); !exact.empty())
        return exact;
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ULL;
    char name[32];
    std::snprintf(name, sizeof(name), "slow-%016llx", static_cast<unsigned long long>(hash));
    return FuzzerFlag("artifact_prefix") + name;
}

[[noreturn]] void ReportTooSlow(const std::uint8_t* data, std::size_t size, double spent, double limit)
{
    std::fprintf(stderr,
                 "==%d== ERROR: too slow: an input of %zu bytes took %.3f s of processor time, more than this "
                 "target's limit of %.3f s\n",
                 static_cast<int>(getpid()), size, spent, limit);
    const std::string path = SlowInputPath(data, size);
    std::ofstream kept(path, std::ios::binary);
    kept.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    kept.close();
    if (kept)
        std::fprintf(stderr, "The slow input is kept in %s\n", path.c_str());
    else
        std::fprintf(stderr, "The slow input could not be kept in %s\n", path.c_str());
    std::fflush(stderr);
    std::_Exit(kTooSlowExitCode);
}
} // namespace

extern "C" int __wrap_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const double limit = WorkLimit();
    const double begun = ProcessSeconds();
    const int result = __real_LLVMFuzzerTestOneInput(data, size);
    const double spent = ProcessSeconds() - begun;
    if (spent > limit)
        ReportTooSlow(data, size, spent, limit);
    return result;
}
