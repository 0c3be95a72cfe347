#include "Platform/ExternalAddress.h"

#include "Core/Log/Log.h"

#include <array>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
// The desktop's opener of addresses, found on the path.
constexpr const char* kOpener = "xdg-open";

bool StartsWithScheme(std::string_view address, std::string_view scheme)
{
    if (address.size() <= scheme.size() + 1 || address[scheme.size()] != ':')
        return false;
    for (std::size_t index = 0; index < scheme.size(); ++index)
    {
        char c = address[index];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        if (c != scheme[index])
            return false;
    }
    return true;
}
} // namespace

bool IsExternallyOpenable(std::string_view address)
{
    for (const char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return StartsWithScheme(address, "http") || StartsWithScheme(address, "https") ||
           StartsWithScheme(address, "mailto");
}

bool OpenURLExternally(std::string_view address)
{
    if (!IsExternallyOpenable(address))
    {
        LogWarning("Only web and mail addresses are opened: " + std::string(address));
        return false;
    }
    std::string argument(address);
    std::array<char*, 3> arguments = {const_cast<char*>(kOpener), argument.data(), nullptr};
    pid_t child = 0;
    const int result = posix_spawnp(&child, kOpener, nullptr, nullptr, arguments.data(), environ);
    if (result != 0)
    {
        LogWarning(std::string("The address could not be handed to the system (") + std::strerror(result) +
                   "): " + std::string(address));
        return false;
    }
    // Nobody waits for the opener's answer; a thread of its own collects its end.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}
