/*
 * Turns a managed exception into one log entry. LogException gets message and raw trace from a
 * managed helper, passes the raw trace through a second helper that cleans it up, and reads the
 * script file and line from the cleaned text. The entry carries both forms of the trace. Each
 * helper is a managed call that can itself throw, and such an exception is caught here and not
 * passed on to the caller.
 */
#include "Scripting/ScriptingExceptions.h"

#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Text/NumberText.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingStrings.h"

#include <algorithm>
#include <optional>

namespace
{
constexpr std::string_view kFrameStart = "(at ";

struct ExceptionText
{
    std::string message;
    std::string stackTrace;
};

// The engine's managed helper splits the exception into message and trace. Without it the log still gets the class
// and message.
std::optional<ExceptionText> ExtractExceptionText(MonoObject* exception)
{
    ScriptingManager* manager = GetScriptingManager();
    ScriptingMethod* extract =
        manager != nullptr ? manager->GetCommonClasses().GetMethod(CommonSlot::ExtractStringFromExceptionInternal)
                           : nullptr;
    if (extract == nullptr)
    {
        // ToString may be script code and may throw; its exception is caught in `inner` and the
        // message is then empty.
        MonoObject* inner = nullptr;
        MonoString* text = mono_object_to_string(exception, &inner);
        return ExceptionText{inner == nullptr ? ScriptingStringToStdString(text) : "", {}};
    }

    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    // The exception is a reference and is passed as it is. The two strings are filled in by the
    // helper, so it gets the addresses of the variables.
    void* arguments[] = {exception, &message, &stackTrace};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(extract->method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        LogError(std::string("Couldn't extract exception string from exception (another exception of class '") +
                 mono_class_get_name(mono_object_get_class(thrown)) + "' was thrown while processing the stack trace)");
        // LogException stops on an empty result, so the error above is then the only trace of the
        // original exception.
        return std::nullopt;
    }
    return ExceptionText{ScriptingStringToStdString(message), ScriptingStringToStdString(stackTrace)};
}

// Reads the next frame at or after `position` and moves `position` past its colon, so repeated
// calls step through the trace. For "(at Assets/Foo.cs:12)" the file starts at 4 and the colon is
// at 17; the digits end at 20, so two characters are read and the line is 12.
std::optional<ScriptLocation> ReadFrame(std::string_view stackTrace, std::size_t& position)
{
    const std::size_t start = stackTrace.find(kFrameStart, position);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t fileStart = start + kFrameStart.size();
    const std::size_t colon = stackTrace.find(':', fileStart);
    if (colon == std::string_view::npos)
        return std::nullopt;
    position = colon + 1;

    ScriptLocation location{std::string(stackTrace.substr(fileStart, colon - fileStart)), -1};
    // Slashes are made uniform before any comparison, so a project folder has to be given with
    // forward slashes to match.
    std::ranges::replace(location.file, '\\', '/');
    std::size_t digits = colon + 1;
    while (digits < stackTrace.size() && stackTrace[digits] >= '0' && stackTrace[digits] <= '9')
        ++digits;
    location.line = StringToInt(stackTrace.substr(colon + 1, digits - colon - 1));
    return location;
}

bool IsAbsolute(std::string_view file)
{
    return file.starts_with('/');
}
} // namespace

void LogException(MonoObject* exception, int contextInstanceID, std::string_view prefix)
{
    const std::optional<ExceptionText> text = ExtractExceptionText(exception);
    if (!text)
        return;
    const std::string message = std::string(prefix) + text->message;
    std::string stackTrace;
    ScriptLocation location;
    // Without a trace the location keeps its defaults, an empty file and line -1. The same results
    // when the clean-up returns nothing, as no frame is found in empty text.
    if (!text->stackTrace.empty())
    {
        stackTrace = PostprocessStackTrace(text->stackTrace);
        location = ExtractFileAndLineFromStackTrace(stackTrace);
    }
    DispatchLogMessage(message, stackTrace, text->stackTrace, 0, location.file, location.line,
                       LogMode::Exception | LogMode::ScriptError | LogMode::Log, contextInstanceID);
}

std::string PostprocessStackTrace(std::string_view rawStackTrace)
{
    ScriptingManager* manager = GetScriptingManager();
    ScriptingMethod* postprocess =
        manager != nullptr ? manager->GetCommonClasses().GetMethod(CommonSlot::PostprocessStacktrace) : nullptr;
    if (postprocess == nullptr || !CheckThreadIsAttached())
        return {};
    // A value type is passed by address, hence the variable; the string beside it is a reference
    // and goes in directly.
    mono_bool stripEngineFrames = true;
    void* arguments[] = {ScriptingStringNew(rawStackTrace), &stripEngineFrames};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(postprocess->method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        PrintConsole("Failed to postprocess stacktrace\n");
        return {};
    }
    return ScriptingStringToStdString(reinterpret_cast<MonoString*>(result));
}

ScriptLocation ExtractFileAndLineFromStackTrace(std::string_view stackTrace, std::string_view projectFolder)
{
    std::size_t position = 0;
    std::optional<ScriptLocation> first = ReadFrame(stackTrace, position);
    if (!first)
        return {};
    // Every string starts with an empty one, so with the default folder the first frame is
    // returned here. With the folder "/proj/", a first frame in "/lib/a.cs" fails both tests and a
    // later "Assets/B.cs" is taken instead.
    if (first->file.starts_with(projectFolder) || !IsAbsolute(first->file))
        return *first;
    while (std::optional<ScriptLocation> frame = ReadFrame(stackTrace, position))
    {
        if (!IsAbsolute(frame->file))
            return *frame;
    }
    // No later frame was relative, so the first one is still the best answer.
    return *first;
}
