#pragma once

// Times of recent events, by what they came from (a client address, an account), within one window: what counts
// against a bound of attempts. The memory is bounded whatever comes, and no source is ever counted fewer events
// than it had in the window, whatever other sources do:
// - the table holds a fixed number of sources, each with only its latest events; sources whose events have all
//   left the window are forgotten at least once a window and once every so many calls.
// - a new source that finds the table full takes the place of the quietest of the next few sources in turn (the
//   one with the fewest events in the window, of those the one whose last event is the oldest), so that a flood
//   of sources of one event each pushes out its own kind. What was pushed out is not forgotten: its events go into
//   a summary, a fixed table of counts by a keyed hash of the source, in slices of the window. Each row of the
//   summary has its own hash, and an event raises only the counts of its source that are at their least, since
//   that least is all that is read: every count of a source stays at or above its events.
// - a source's count is its events in the table and the least of its counts in the summary. A source whose counts
//   are all shared with busier ones may seem to have more events than it had, never fewer; the summary is only
//   looked at while it holds events of the window, and its slices are so long that an event may be counted for
//   half a window past the window.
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
    // Sources looked at, in turn, to find one to push out.
    static constexpr std::size_t kLooks = 8;
    // The summary: counts in each of its rows, each row with its own hash, and the slices of the window (a half of
    // it each, and the one under way). Wide rows, rather than many slices, keep sources apart: a source at its
    // bound that shares one count of each row with another makes that one seem at its bound too.
    static constexpr std::size_t kSummaryCounts = 262144;
    static constexpr std::size_t kSummaryRows = 5;
    static constexpr std::size_t kSlices = 3;

    explicit RecentEvents(std::int64_t windowSeconds, std::size_t maxSources = kMaxSources);

    // The events of `source` within the window before `now`.
    std::size_t Count(const std::string& source, std::int64_t now);
    void Add(const std::string& source, std::int64_t now);
    // Forgets the source's events in the table; what the summary holds of it stays.
    void Clear(const std::string& source);

private:
    std::size_t Drop(std::vector<std::int64_t>& times, std::int64_t now) const;
    void Forget(std::int64_t now);
    void PushOut(std::int64_t now);
    // The summary's count of each row that `source` falls in.
    std::vector<std::size_t> SummaryPlaces(const std::string& source) const;
    void Summarise(const std::string& source, const std::vector<std::int64_t>& times);
    std::size_t SummaryCount(const std::string& source, std::int64_t now) const;
    // Whether a slice holds events of the window.
    bool SliceLive(std::int64_t slice, std::int64_t now) const;

    std::int64_t m_Window;
    std::int64_t m_SliceLength;
    std::size_t m_MaxSources;
    std::map<std::string, std::vector<std::int64_t>> m_Times;
    std::size_t m_Calls = 0;
    std::int64_t m_LastSweep = 0;
    // Where the next search for a source to push out starts: the first source at or after it.
    std::string m_Hand;
    std::string m_HashKey;
    // By slot, row and place; made at the first push-out. Each slot holds the slice whose number it names.
    std::vector<std::uint8_t> m_Summary;
    std::vector<std::int64_t> m_SliceOfSlot;
    // The latest event that went into the summary: once it leaves the window, the summary holds nothing.
    std::int64_t m_LatestSummarised = 0;
};
