/*
 * Keeps a view of the caller's argument array and searches it afresh on each query, ignoring case.
 * SetupCommandLine stores the view before it reads its two flags, since those look-ups already
 * search it. Until then every option is missing and the run counts as interactive.
 */
#include "Core/Process/CommandLine.h"

#include "Core/Text/Strings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

namespace
{
using Arguments = std::span<const char* const>;

Arguments s_Arguments;
bool s_IsBatchMode = false;
bool s_IsAutomated = false;

bool IsOption(std::string_view argument)
{
    return argument.starts_with('-');
}

Arguments::iterator FindOption(std::string_view name)
{
    return std::ranges::find_if(s_Arguments, [name](std::string_view argument) {
        // IsOption must come first: substr(1) throws on an empty argument.
        return IsOption(argument) && StrICmp(argument.substr(1), name) == 0;
    });
}
} // namespace

void SetupCommandLine(int argumentCount, const char* const* arguments)
{
    s_Arguments = Arguments(arguments, argumentCount);
    s_IsBatchMode = HasCommandLineArgument("batchmode");
    s_IsAutomated = HasCommandLineArgument("automated");
}

bool HasCommandLineArgument(std::string_view name)
{
    return FindOption(name) != s_Arguments.end();
}

std::vector<std::string> GetCommandLineArgumentValues(std::string_view name)
{
    const auto option = FindOption(name);
    if (option == s_Arguments.end())
        return {};
    // With "-a x y -b", asking for "a" gives x and y. A value such as "-5" counts as an option and
    // ends the list.
    return {option + 1, std::find_if(option + 1, s_Arguments.end(), IsOption)};
}

std::string GetFirstCommandLineArgumentValue(std::string_view name)
{
    const std::vector<std::string> values = GetCommandLineArgumentValues(name);
    return values.empty() ? std::string() : values.front();
}

bool IsInteractiveRun()
{
    return !s_IsBatchMode && !s_IsAutomated;
}

bool IsEnvironmentSwitchOn(const char* name)
{
    const char* setting = std::getenv(name);
    return setting == nullptr || std::strcmp(setting, "0") != 0;
}
