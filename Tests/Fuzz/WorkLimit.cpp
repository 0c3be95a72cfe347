// Bounds each input of a fuzz target by the processor time it takes. The fuzzer's own limit is kept by the wall
// clock, which on a busy machine also counts the time an input waits for a core: a reader that is cheap enough would
// be a finding whenever the machine is busy enough. Linked into every target, this wraps the target's entry point and
// fails an input that took more than VELTO_FUZZ_WORK_SECONDS of the process's processor time, the target's limit; the
// fuzzer's wall-clock limit stays, several times looser, for an input that never ends.
//
// The variable of that name in the environment, when set, replaces the limit for one run (to see how close the kept
// inputs come to it, for example).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
} // namespace

extern "C" int __wrap_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const double limit = WorkLimit();
    const double begun = ProcessSeconds();
    const int result = __real_LLVMFuzzerTestOneInput(data, size);
    const double spent = ProcessSeconds() - begun;
    if (spent > limit)
    {
        std::fprintf(stderr,
                     "==%d== ERROR: an input of %zu bytes took %.3f s of processor time, past this target's %.3f s\n",
                     static_cast<int>(getpid()), size, spent, limit);
        // The fuzzer's handler of this signal keeps the input among the crashes, where a finding goes.
        std::abort();
    }
    return result;
}
