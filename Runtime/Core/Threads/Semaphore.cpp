/*
 * Wraps an unnamed POSIX semaphore: failures go to the log with their errno, and a call
 * interrupted by a signal handler is repeated.
 */
#include "Core/Threads/Semaphore.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Core/Threads/Thread.h"

#include <cerrno>

namespace
{
constexpr int kWithinProcess = 0;
constexpr double kSecondsBeforeRetry = 0.1;

void LogFailureTo(const char* verb)
{
    LogError(Format("Failed to %s a semaphore (errno:%d)\n", verb, errno));
}
} // namespace

void Semaphore::Create()
{
    if (sem_init(&m_Semaphore, kWithinProcess, 0) != 0)
        LogFailureTo("open");
}

void Semaphore::DestroyMachSemaphore()
{
    if (sem_destroy(&m_Semaphore) != 0)
        LogFailureTo("close");
}

void Semaphore::WaitForSignal()
{
    while (sem_wait(&m_Semaphore) != 0)
    {
        if (errno == EINTR)
            continue;
        LogFailureTo("wait on");
        // A lasting error would otherwise flood the log from this loop; the pause limits it to
        // about ten lines a second.
        Thread::Sleep(kSecondsBeforeRetry);
    }
}

bool Semaphore::TryTakeSignal()
{
    while (sem_trywait(&m_Semaphore) != 0)
    {
        if (errno == EINTR)
            continue;
        // EAGAIN only means that the count is zero, which is no failure.
        if (errno != EAGAIN)
            LogFailureTo("wait on");
        return false;
    }
    return true;
}

void Semaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        LogFailureTo("post to");
}
