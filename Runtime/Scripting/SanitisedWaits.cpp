// Waits that the script runtime's stop signal can reach, in the build with the thread sanitiser alone.
//
// The script runtime stops the world for a collection by a signal to every thread it knows, and waits until each one
// has answered from its handler, where it sleeps until a second signal lets it go on. The sanitiser runs a handler
// at once only while the thread is in a call that it counts as blocking; otherwise it holds the signal back until
// the thread next leaves a call that it wraps, and then runs the handler with every signal blocked. Two waits fall
// foul of that:
// - A wait for a mutex does not count as blocking. A known thread that waits for a lock held by the collecting
//   thread (the runtime's finalizer thread, asking for the collector's lock while a collection runs) never answers,
//   and the collection waits for ever. Here a lock that is taken is waited for in short sleeps, which do count, so
//   the signal comes in. The sanitiser is told of the lock through its mutex annotations, so it still sees what the
//   lock guards; the order of locks only where this program takes them, as the libraries it does not instrument
//   are not checked for it. It is not told when a robust mutex whose owner died is taken over; nothing here uses one.
// - The handler's own sleep, sigsuspend, does not count either. When the handler was held back, the signal that
//   lets the thread go on is held back as well and run as the sleep ends, and the sanitiser, running one held-back
//   handler inside another, restores the wrong mask afterwards: the thread keeps every signal blocked, and the next
//   collection waits for ever. Here the sleep is ppoll with the same mask, which counts as blocking.
#if defined(__SANITIZE_THREAD__)

#include <sanitizer/tsan_interface.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

// Where the linker put this program's own code.
extern "C" char __executable_start;
extern "C" char etext;

namespace
{
using LockCall = int (*)(pthread_mutex_t*);

// The C library's own call of that name, past the sanitiser's wrapper of it.
LockCall FindLibraryCall(const char* name)
{
    void* library = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    void* function = library ? dlsym(library, name) : nullptr;
    if (!function)
    {
        std::fprintf(stderr, "The C library's %s cannot be found\n", name);
        std::abort();
    }
    return reinterpret_cast<LockCall>(function);
}

bool IsThisProgramsCode(const void* address)
{
    const char* code = static_cast<const char*>(address);
    return code >= &__executable_start && code < &etext;
}
} // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    constexpr int kYields = 16;
    constexpr long kLongestPause = 1'000'000; // nanoseconds
    static const LockCall tryLock = FindLibraryCall("pthread_mutex_trylock");
    static const LockCall lock = FindLibraryCall("pthread_mutex_lock");
    // A library's lock counts as a try, which orders nothing.
    const unsigned flags = IsThisProgramsCode(__builtin_return_address(0)) ? 0 : __tsan_mutex_try_lock;
    __tsan_mutex_pre_lock(mutex, flags);
    int result = 0;
    long pause = 1'000;
    for (int attempt = 0; (result = tryLock(mutex)) == EBUSY; ++attempt)
    {
        // The thread's own lock again: an error-checking mutex refuses it, any other waits as it would.
        if (mutex->__data.__owner == gettid())
        {
            result = lock(mutex);
            break;
        }
        if (attempt < kYields)
        {
            sched_yield();
            continue;
        }
        const timespec time{0, pause};
        nanosleep(&time, nullptr);
        pause = std::min(pause * 2, kLongestPause);
    }
    // A lock whose owner died is held all the same.
    const bool held = result == 0 || result == EOWNERDEAD;
    __tsan_mutex_post_lock(mutex, held ? flags : flags | __tsan_mutex_try_lock_failed, 0);
    return result;
}

extern "C" int sigsuspend(const sigset_t* mask)
{
    // Sets the mask and sleeps until a handler has run, as sigsuspend does; answers -1 with EINTR as well.
    return ppoll(nullptr, 0, nullptr, mask);
}

#endif
