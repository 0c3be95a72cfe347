#pragma once

// Times of recent events, by what they came from (a client address, an account), within one window: what counts
// against a bound of attempts. Sources whose events have all left the window are forgotten as others come, so the
// memory follows the events of one window.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

class RecentEvents final
{
public:
    explicit RecentEvents(std::int64_t windowSeconds) : m_Window(windowSeconds) {}

    // The events of `source` within the window before `now`.
    std::size_t Count(const std::string& source, std::int64_t now)
    {
        Forget(now);
        const auto found = m_Times.find(source);
        return found == m_Times.end() ? 0 : Drop(found->second, now);
    }

    void Add(const std::string& source, std::int64_t now) { m_Times[source].push_back(now); }
    void Clear(const std::string& source) { m_Times.erase(source); }

private:
    std::size_t Drop(std::deque<std::int64_t>& times, std::int64_t now) const
    {
        while (!times.empty() && times.front() <= now - m_Window)
            times.pop_front();
        return times.size();
    }

    // Every so often, all sources are looked at once; the cost is spread over the events of a window.
    void Forget(std::int64_t now)
    {
        if (++m_Calls < m_Times.size())
            return;
        m_Calls = 0;
        for (auto source = m_Times.begin(); source != m_Times.end();)
            source = Drop(source->second, now) == 0 ? m_Times.erase(source) : std::next(source);
    }

    std::int64_t m_Window;
    std::map<std::string, std::deque<std::int64_t>> m_Times;
    std::size_t m_Calls = 0;
};
