#pragma once

// Times of recent events, by what they came from (a client address, an account), within one window: what counts
// against a bound of attempts. The memory is bounded whatever comes: sources whose events have all left the window
// are forgotten at least once a window and once every so many calls, a source keeps only its latest events, and the
// table holds a fixed number of sources. A new source that finds the table full takes the place of one with the
// fewest events in the window, so that a flood of sources of one event each pushes out none that has come near its
// bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class RecentEvents final
{
public:
    static constexpr std::size_t kMaxSources = 4096;
    // More than any bound counts; older events of a source beyond these are let go.
    static constexpr std::size_t kMaxEventsPerSource = 64;

    explicit RecentEvents(std::int64_t windowSeconds, std::size_t maxSources = kMaxSources)
        : m_Window(windowSeconds), m_MaxSources(std::max<std::size_t>(maxSources, 1))
    {
    }

    // The events of `source` within the window before `now`.
    std::size_t Count(const std::string& source, std::int64_t now)
    {
        Forget(now);
        const auto found = m_Times.find(source);
        return found == m_Times.end() ? 0 : Drop(found->second, now);
    }

    void Add(const std::string& source, std::int64_t now)
    {
        Forget(now);
        auto found = m_Times.find(source);
        if (found == m_Times.end())
        {
            if (m_Times.size() >= m_MaxSources)
                PushOutQuietest(now);
            found = m_Times.emplace(source, std::vector<std::int64_t>()).first;
        }
        std::vector<std::int64_t>& times = found->second;
        if (times.size() >= kMaxEventsPerSource)
            times.erase(times.begin());
        times.push_back(now);
    }

    void Clear(const std::string& source) { m_Times.erase(source); }

private:
    std::size_t Drop(std::vector<std::int64_t>& times, std::int64_t now) const
    {
        const auto kept =
            std::find_if(times.begin(), times.end(), [&](std::int64_t at) { return at > now - m_Window; });
        times.erase(times.begin(), kept);
        return times.size();
    }

    // All sources are looked at once a window, and once the calls since the last look reach the table's bound, so
    // that the cost is spread over the calls and nothing outlives its window by much.
    void Forget(std::int64_t now)
    {
        if (++m_Calls < m_MaxSources && now - m_LastSweep < m_Window)
            return;
        m_Calls = 0;
        m_LastSweep = now;
        for (auto source = m_Times.begin(); source != m_Times.end();)
            source = Drop(source->second, now) == 0 ? m_Times.erase(source) : std::next(source);
    }

    // A source with none is as quiet as any: the first such ends the search. Of sources with as few events, the one
    // whose last event is the oldest goes, so that one that goes on trying outlasts those that stopped.
    void PushOutQuietest(std::int64_t now)
    {
        auto quietest = m_Times.end();
        std::size_t fewest = 0;
        for (auto source = m_Times.begin(); source != m_Times.end(); ++source)
        {
            const std::size_t count = Drop(source->second, now);
            const bool isQuieter = quietest == m_Times.end() || count < fewest ||
                                   (count == fewest && count != 0 && source->second.back() < quietest->second.back());
            if (isQuieter)
            {
                quietest = source;
                fewest = count;
                if (count == 0)
                    break;
            }
        }
        if (quietest != m_Times.end())
            m_Times.erase(quietest);
    }

    std::int64_t m_Window;
    std::size_t m_MaxSources;
    std::map<std::string, std::vector<std::int64_t>> m_Times;
    std::size_t m_Calls = 0;
    std::int64_t m_LastSweep = 0;
};
