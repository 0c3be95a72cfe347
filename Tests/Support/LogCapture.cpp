/*
 * Sends script log messages to the newest capture of a linked stack. Each constructor puts its
 * object in s_Newest and keeps the one below in m_Outer; the destructor restores that one, so
 * captures must end in the reverse order of their creation. One mutex guards both the stack and
 * the entries, since Record may run on any thread.
 */
#include "Tests/Support/LogCapture.h"

#include "Core/Threads/Mutex.h"

#include <algorithm>
#include <utility>

namespace
{
Mutex s_Mutex;
LogCapture* s_Newest = nullptr;
} // namespace

LogCapture::LogCapture()
{
    const ScopedLock lock(s_Mutex);
    m_Outer = std::exchange(s_Newest, this);
    SetScriptLogCallback(Record, true);
}

LogCapture::~LogCapture()
{
    const ScopedLock lock(s_Mutex);
    s_Newest = m_Outer;
    // Only the outermost capture disconnects the callback; after an inner one, the capture below
    // hears messages again.
    if (!s_Newest)
        SetScriptLogCallback(nullptr, false);
}

bool LogCapture::Contains(std::string_view text) const
{
    // Searches the copy that Messages() returns, so the lock is not held during the search.
    return std::ranges::any_of(Messages(),
                               [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

std::string LogCapture::StackTraceOf(std::string_view text) const
{
    const ScopedLock lock(s_Mutex);
    for (const Entry& entry : m_Entries)
    {
        if (entry.message.find(text) != std::string::npos)
            return entry.stackTrace;
    }
    return {};
}

void LogCapture::Clear()
{
    const ScopedLock lock(s_Mutex);
    m_Entries.clear();
}

void LogCapture::Record(std::string_view message, std::string_view stackTrace, LogType type)
{
    const ScopedLock lock(s_Mutex);
    // A message may wait for the lock while the last capture ends; it is then dropped.
    if (s_Newest)
        s_Newest->m_Entries.push_back({std::string(message), std::string(stackTrace), type});
}

std::vector<std::string> LogCapture::Select(std::optional<LogType> type) const
{
    const ScopedLock lock(s_Mutex);
    std::vector<std::string> messages;
    for (const Entry& entry : m_Entries)
    {
        if (!type || entry.type == type)
            messages.push_back(entry.message);
    }
    return messages;
}
