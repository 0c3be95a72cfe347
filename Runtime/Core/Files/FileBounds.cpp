/*
 * Turns byte counts into short text for log lines, choosing the largest unit that the count
 * reaches.
 */
#include "Core/Files/FileBounds.h"

#include "Core/Text/Format.h"

std::string DescribeByteCount(std::uint64_t bytes)
{
    constexpr std::uint64_t kGigabyte = 1024 * kMegabyte;
    const auto in = [bytes](std::uint64_t unit) { return static_cast<double>(bytes) / static_cast<double>(unit); };
    // Whole units read as such; others with one decimal.
    const auto describe = [&](std::uint64_t unit, const char* name) {
        // 1536 bytes read "1.5 KB". One byte over 16 MB is no whole number of units and reads
        // "16.0 MB", so a refusal just past that bound says "holds 16.0 MB, more than the 16 MB it
        // may hold".
        return bytes % unit == 0 ? Format("%llu %s", static_cast<unsigned long long>(bytes / unit), name)
                                 : Format("%.1f %s", in(unit), name);
    };
    if (bytes >= kGigabyte)
        return describe(kGigabyte, "GB");
    if (bytes >= kMegabyte)
        return describe(kMegabyte, "MB");
    if (bytes >= kKilobyte)
        return describe(kKilobyte, "KB");
    return Format("%llu bytes", static_cast<unsigned long long>(bytes));
}

std::string DescribeOverBound(std::uint64_t length, std::uint64_t bound)
{
    return "holds " + DescribeByteCount(length) + ", more than the " + DescribeByteCount(bound) + " it may hold";
}
