/*
 * Brings messages to one function, which offers them to the scripts' callback and then prints them
 * with file and line. The short calls take the place from their caller and add a mode. The mode's
 * bits are read twice, once for the type that scripts see and once for the console channel, with
 * different priorities. The callback and its flag are shared by all threads, while the mark that
 * stops nested messages belongs to each thread.
 */
#include "Core/Log/Log.h"

#include "Core/Log/Console.h"
#include "Core/Threads/Thread.h"

#include <atomic>
#include <string>

namespace
{
struct ScriptListener
{
    std::atomic<ScriptLogCallback> callback = nullptr;
    std::atomic<bool> anyThread = false;
};

ScriptListener s_ScriptListener;
// Per thread, so that one thread's dispatch does not make another thread's message drop.
thread_local bool s_IsDispatching = false;

bool HasAny(LogMode mode, LogMode bits)
{
    return (static_cast<std::uint32_t>(mode) & static_cast<std::uint32_t>(bits)) != 0;
}

// The first match wins, so the order ranks the types: Error together with Assert gives Error, and
// a mode with none of the tested bits gives Log.
LogType ToLogType(LogMode mode)
{
    using enum LogMode;
    if (HasAny(mode, Exception))
        return LogType::Exception;
    if (HasAny(mode, Error | Fatal | LoadError | ScriptError | ScriptClassError | OtherErrors))
        return LogType::Error;
    if (HasAny(mode, Assert))
        return LogType::Assert;
    if (HasAny(mode, Warning | LoadWarning | ScriptClassWarning))
        return LogType::Warning;
    return LogType::Log;
}

// Ranked differently from ToLogType: a Log bit beats the rest, so Error with Log prints on the Log
// channel. The Exception bit is not tested, so alone it ends on Error.
PrintChannel ToPrintChannel(LogMode mode)
{
    using enum LogMode;
    if (HasAny(mode, Log | ScriptLog))
        return PrintChannel::Log;
    if (HasAny(mode, Warning | LoadWarning))
        return PrintChannel::Warning;
    if (HasAny(mode, Assert))
        return PrintChannel::Assert;
    return PrintChannel::Error;
}

void OfferToScripts(std::string_view message, std::string_view stackTrace, LogType type)
{
    // Read once, so that a removal by another thread between the test and the call cannot turn it
    // to null.
    const ScriptLogCallback callback = s_ScriptListener.callback;
    if (callback && (s_ScriptListener.anyThread || Thread::IsMainThread()))
        callback(message, stackTrace, type);
}

void PrintWithOrigin(PrintChannel channel, const std::string& text, long errorNumber, const std::string& file,
                     long line)
{
    // A text of several lines gets its origin on a line of its own, followed by an empty line.
    const bool isOneLine = text.find('\n') == std::string::npos;
    if (errorNumber != 0)
    {
        PrintToChannel(channel,
                       isOneLine ? "%s (Error: %li Filename: %s Line: %li)\n"
                                 : "%s \n(Error: %li Filename: %s Line: %li)\n\n",
                       text.c_str(), errorNumber, file.c_str(), line);
    }
    else
    {
        PrintToChannel(channel, isOneLine ? "%s (Filename: %s Line: %li)\n" : "%s \n(Filename: %s Line: %li)\n\n",
                       text.c_str(), file.c_str(), line);
    }
}

// Leaves out the file's folders, which tell only where the engine was built.
void LogFrom(CallerLocation where, std::string_view message, LogMode mode, int instanceID)
{
    const std::string_view path = where.file;
    // Without a slash `rfind` gives `npos`, and adding 1 wraps to 0, which keeps the whole name.
    LogMessage(message, 0, path.substr(path.rfind('/') + 1), where.line, mode, instanceID);
}
} // namespace

void LogError(std::string_view message, int instanceID, CallerLocation where)
{
    LogFrom(where, message, LogMode::Error, instanceID);
}

void LogWarning(std::string_view message, int instanceID, CallerLocation where)
{
    LogFrom(where, message, LogMode::Warning, instanceID);
}

void LogInfo(std::string_view message, int instanceID, CallerLocation where)
{
    LogFrom(where, message, LogMode::Log, instanceID);
}

void LogFatal(std::string_view message, int instanceID, CallerLocation where)
{
    LogFrom(where, message, LogMode::Error | LogMode::Fatal | LogMode::Defect, instanceID);
}

void LogMessage(std::string_view message, int errorNumber, std::string_view file, int line, LogMode mode,
                int instanceID, int identifier)
{
    DispatchLogMessage(message, "", "", errorNumber, file, line, mode, instanceID, identifier);
}

void DispatchLogMessage(std::string_view message, std::string_view stackTrace,
                        std::optional<std::string_view> rawStackTrace, int errorNumber, std::string_view file, int line,
                        LogMode mode, int /*instanceID*/, int /*identifier*/)
{
    if (s_IsDispatching)
        return;
    s_IsDispatching = true;

    // Copied first: the scripts may destroy whatever owns the message.
    std::string consoleText(message);
    // The added line break also makes PrintWithOrigin choose its layout for several lines.
    if (rawStackTrace)
        consoleText.append("\n").append(*rawStackTrace);
    const std::string fileName(file);

    OfferToScripts(message, stackTrace, ToLogType(mode));
    PrintWithOrigin(ToPrintChannel(mode), consoleText, errorNumber, fileName, line);

    s_IsDispatching = false;
}

void SetScriptLogCallback(ScriptLogCallback callback, bool anyThread)
{
    // No other thread may see the old callback together with the new flag.
    s_ScriptListener.callback = nullptr;
    s_ScriptListener.anyThread = anyThread;
    s_ScriptListener.callback = callback;
}
