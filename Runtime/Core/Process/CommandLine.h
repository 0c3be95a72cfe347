// The process's arguments. An option is "-" and a name, in any case; its values run up to the next argument that
// starts with "-". Set up once on the main thread, and read from any thread afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arguments are not copied and must stay alive.
void SetupCommandLine(int argumentCount, const char* const* arguments);

bool HasCommandLineArgument(std::string_view name);

// The values of the option's first occurrence.
std::vector<std::string> GetCommandLineArgumentValues(std::string_view name);
std::string GetFirstCommandLineArgumentValue(std::string_view name);

// False under "-batchmode" or "-automated".
bool IsInteractiveRun();

// A switch in the process's environment, such as VELTO_KEEP_PICTURES: on unless the variable is "0".
bool IsEnvironmentSwitchOn(const char* name);
