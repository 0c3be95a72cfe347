// Collects what any thread logs while the capture exists. Captures nest; the newest one hears the messages.
//
//     LogCapture log;
//     ...
//     EXPECT_THAT(log.Errors(), ElementsAre("Invalid job group ID"));
#pragma once

#include "Core/Log/Log.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Messages() const { return Select(std::nullopt); }
    std::vector<std::string> Errors() const { return Select(LogType::Error); }
    std::vector<std::string> Warnings() const { return Select(LogType::Warning); }

    // Whether some message has `text` in it.
    bool Contains(std::string_view text) const;
    // The stack trace that came with the first message that has `text` in it; empty when there is none.
    std::string StackTraceOf(std::string_view text) const;
    bool IsEmpty() const { return Messages().empty(); }
    void Clear();

private:
    struct Entry
    {
        std::string message;
        std::string stackTrace;
        LogType type;
    };

    static void Record(std::string_view message, std::string_view stackTrace, LogType type);
    std::vector<std::string> Select(std::optional<LogType> type) const;

    LogCapture* m_Outer;
    std::vector<Entry> m_Entries;
};
