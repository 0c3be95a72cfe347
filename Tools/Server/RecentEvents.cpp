#include "Tools/Server/RecentEvents.h"

#include "Tools/Server/Random.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace
{
// The slice of a slot that holds none yet.
constexpr std::int64_t kNoSlice = std::numeric_limits<std::int64_t>::min();

std::int64_t FloorDivide(std::int64_t value, std::int64_t by)
{
    return value / by - (value % by < 0 ? 1 : 0);
}
} // namespace

RecentEvents::RecentEvents(std::int64_t windowSeconds, std::size_t maxSources)
    : m_Window(std::max<std::int64_t>(windowSeconds, 1)),
      m_SliceLength((m_Window + static_cast<std::int64_t>(kSlices) - 2) / static_cast<std::int64_t>(kSlices - 1)),
      m_MaxSources(std::max<std::size_t>(maxSources, 1)), m_HashKey(Random::HexText(32))
{
}

std::size_t RecentEvents::Count(const std::string& source, std::int64_t now)
{
    Forget(now);
    const auto found = m_Times.find(source);
    const std::size_t own = found == m_Times.end() ? 0 : Drop(found->second, now);
    return own + SummaryCount(source, now);
}

void RecentEvents::Add(const std::string& source, std::int64_t now)
{
    Forget(now);
    auto found = m_Times.find(source);
    if (found == m_Times.end())
    {
        if (m_Times.size() >= m_MaxSources)
            PushOut(now);
        found = m_Times.emplace(source, std::vector<std::int64_t>()).first;
    }
    std::vector<std::int64_t>& times = found->second;
    if (times.size() >= kMaxEventsPerSource)
        times.erase(times.begin());
    times.push_back(now);
}

void RecentEvents::Clear(const std::string& source)
{
    m_Times.erase(source);
}

std::size_t RecentEvents::Drop(std::vector<std::int64_t>& times, std::int64_t now) const
{
    const auto kept = std::find_if(times.begin(), times.end(), [&](std::int64_t at) { return at > now - m_Window; });
    times.erase(times.begin(), kept);
    return times.size();
}

// All sources are looked at once a window, and once the calls since the last look reach the table's bound, so that
// the cost is spread over the calls and nothing outlives its window by much.
void RecentEvents::Forget(std::int64_t now)
{
    if (++m_Calls < m_MaxSources && now - m_LastSweep < m_Window)
        return;
    m_Calls = 0;
    m_LastSweep = now;
    for (auto source = m_Times.begin(); source != m_Times.end();)
        source = Drop(source->second, now) == 0 ? m_Times.erase(source) : std::next(source);
}

// A source with none is as quiet as any: the first such ends the search. Each search goes on from where the last
// one ended, so that every source is looked at in turn.
void RecentEvents::PushOut(std::int64_t now)
{
    auto at = m_Times.lower_bound(m_Hand);
    auto quietest = m_Times.end();
    std::size_t fewest = 0;
    const std::size_t looks = std::min(kLooks, m_Times.size());
    for (std::size_t look = 0; look < looks; ++look, ++at)
    {
        if (at == m_Times.end())
            at = m_Times.begin();
        const std::size_t count = Drop(at->second, now);
        const bool isQuieter = quietest == m_Times.end() || count < fewest ||
                               (count == fewest && count != 0 && at->second.back() < quietest->second.back());
        if (isQuieter)
        {
            quietest = at;
            fewest = count;
            if (count == 0)
            {
                ++at;
                break;
            }
        }
    }
    m_Hand = at == m_Times.end() ? std::string() : at->first;
    if (quietest == m_Times.end())
        return;
    Summarise(quietest->first, quietest->second);
    m_Times.erase(quietest);
}

std::vector<std::size_t> RecentEvents::SummaryPlaces(const std::string& source) const
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), m_HashKey.data(), static_cast<int>(m_HashKey.size()),
             reinterpret_cast<const unsigned char*>(source.data()), source.size(), digest, &length) == nullptr ||
        length < kSummaryRows * sizeof(std::uint32_t))
        throw std::runtime_error("A source of events cannot be hashed");
    std::vector<std::size_t> places(kSummaryRows);
    for (std::size_t row = 0; row < kSummaryRows; ++row)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, digest + row * sizeof(value), sizeof(value));
        places[row] = value % kSummaryCounts;
    }
    return places;
}

bool RecentEvents::SliceLive(std::int64_t slice, std::int64_t now) const
{
    // The slice's last second is within the window, and the slice is not one to come.
    return slice != kNoSlice && (slice + 1) * m_SliceLength - 1 > now - m_Window &&
           slice <= FloorDivide(now, m_SliceLength);
}

void RecentEvents::Summarise(const std::string& source, const std::vector<std::int64_t>& times)
{
    if (times.empty())
        return;
    if (m_Summary.empty())
    {
        m_Summary.assign(kSlices * kSummaryRows * kSummaryCounts, 0);
        m_SliceOfSlot.assign(kSlices, kNoSlice);
    }
    const std::vector<std::size_t> places = SummaryPlaces(source);
    for (const std::int64_t at : times)
    {
        const std::int64_t slice = FloorDivide(at, m_SliceLength);
        const auto slot = static_cast<std::size_t>(slice - FloorDivide(slice, kSlices) * kSlices);
        if (m_SliceOfSlot[slot] != slice)
        {
            // The slot held a slice that has left the window: the slices of the window all have slots of their own.
            std::fill_n(m_Summary.begin() + static_cast<std::ptrdiff_t>(slot * kSummaryRows * kSummaryCounts),
                        kSummaryRows * kSummaryCounts, 0);
            m_SliceOfSlot[slot] = slice;
        }
        std::uint8_t* counts[kSummaryRows];
        std::uint8_t least = std::numeric_limits<std::uint8_t>::max();
        for (std::size_t row = 0; row < kSummaryRows; ++row)
        {
            counts[row] = &m_Summary[(slot * kSummaryRows + row) * kSummaryCounts + places[row]];
            least = std::min(least, *counts[row]);
        }
        // The least count is at or above the source's events in the slice, so raising the counts at it keeps all of
        // them there; a count that stays full is above every bound.
        for (std::uint8_t* count : counts)
        {
            if (*count == least && least < std::numeric_limits<std::uint8_t>::max())
                ++*count;
        }
        m_LatestSummarised = std::max(m_LatestSummarised, at);
    }
}

std::size_t RecentEvents::SummaryCount(const std::string& source, std::int64_t now) const
{
    if (m_Summary.empty() || m_LatestSummarised <= now - m_Window - m_SliceLength)
        return 0;
    const std::vector<std::size_t> places = SummaryPlaces(source);
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (std::size_t row = 0; row < kSummaryRows; ++row)
    {
        std::size_t count = 0;
        for (std::size_t slot = 0; slot < kSlices; ++slot)
        {
            if (SliceLive(m_SliceOfSlot[slot], now))
                count += m_Summary[(slot * kSummaryRows + row) * kSummaryCounts + places[row]];
        }
        fewest = std::min(fewest, count);
    }
    return fewest;
}
