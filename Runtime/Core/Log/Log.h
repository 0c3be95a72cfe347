// The one way diagnostics leave the engine. A message is classified by its mode, offered to the scripts' log
// callback and printed to the console. No message ends the process, not even a fatal one.
// Any thread may log. A message logged from inside the callback or the printer is dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The bits that say what kind of message this is and where it comes from. They combine with `|`.
enum class LogMode : std::uint32_t
{
    Error = 0x1,
    Assert = 0x2,
    Log = 0x4,
    Fatal = 0x10,
    LoadError = 0x40,
    LoadWarning = 0x80,
    ScriptError = 0x100,
    Warning = 0x200,
    ScriptLog = 0x400,
    ScriptClassError = 0x800,
    ScriptClassWarning = 0x1000,
    OtherErrors = 0x102000, // no caller has a name for these two bits, but they classify as errors
    FromScript = 0x4000,
    Defect = 0x8000,
    Exception = 0x20000,
    UnattachedThread = 0x40000,
};

constexpr LogMode operator|(LogMode left, LogMode right)
{
    return static_cast<LogMode>(static_cast<std::uint32_t>(left) | static_cast<std::uint32_t>(right));
}

// The values are those of the managed enum VeltoEngine.LogType.
enum class LogType
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};

// Where a call was made from. The standard form needs a builtin that clang 14 lacks, and the fuzz targets are built
// with it.
struct CallerLocation
{
    const char* file = "";
    int line = 0;

    static constexpr CallerLocation Current(const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        return {file, line};
    }
};

// Report from engine code, with the caller's file and line. `instanceID` names the object concerned, if any.
void LogError(std::string_view message, int instanceID = 0, CallerLocation where = CallerLocation::Current());
void LogWarning(std::string_view message, int instanceID = 0, CallerLocation where = CallerLocation::Current());
void LogInfo(std::string_view message, int instanceID = 0, CallerLocation where = CallerLocation::Current());
void LogFatal(std::string_view message, int instanceID = 0, CallerLocation where = CallerLocation::Current());

// The general entry. A non-zero `errorNumber` is printed with the message.
void LogMessage(std::string_view message, int errorNumber, std::string_view file, int line, LogMode mode,
                int instanceID = 0, int identifier = 0);

// Where script exceptions enter. Scripts are handed `stackTrace`; the console shows `rawStackTrace`.
void DispatchLogMessage(std::string_view message, std::string_view stackTrace,
                        std::optional<std::string_view> rawStackTrace, int errorNumber, std::string_view file, int line,
                        LogMode mode, int instanceID = 0, int identifier = 0);

using ScriptLogCallback = void (*)(std::string_view message, std::string_view stackTrace, LogType type);

// Null removes the callback. Without `anyThread` it hears only the main thread's messages. Main thread only.
void SetScriptLogCallback(ScriptLogCallback callback, bool anyThread);
