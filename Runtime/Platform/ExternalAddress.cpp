#include "Platform/ExternalAddress.h"

#include "Core/Files/ApplicationPaths.h"
#include "Core/Log/Log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace
{
// The desktop's opener of addresses, found on the path.
constexpr const char* kOpener = "xdg-open";
constexpr const char* kShell = "/bin/sh";

// The opener's path, from the first folder of the path that holds it as a program; empty when none does.
std::string FindOpener()
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true)
    {
        const std::size_t end = std::min(folders.find(':'), folders.size());
        const std::string_view folder = folders.substr(0, end);
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + kOpener;
        struct stat status
        {
        };
        if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == folders.size())
            return {};
        folders.remove_prefix(end + 1);
    }
}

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

// Filled by the openers' waiters, emptied on the main thread. Never destroyed, so that a waiter that ends while the
// process exits finds it whole.
struct UnopenedAddresses
{
    std::mutex mutex;
    std::vector<std::string> addresses;
};

UnopenedAddresses& GetUnopened()
{
    static UnopenedAddresses* unopened = new UnopenedAddresses;
    return *unopened;
}

void KeepUnopened(std::string address)
{
    UnopenedAddresses& unopened = GetUnopened();
    const std::lock_guard<std::mutex> lock(unopened.mutex);
    unopened.addresses.push_back(std::move(address));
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
    std::string opener = FindOpener();
    // The opener, and the browser it may start, make their files with the user's own mask rather than the game's
    // narrow one: a shell sets it and becomes the opener, which gets the address as its argument, never as script.
    char mask[8];
    std::snprintf(mask, sizeof mask, "%03o", static_cast<unsigned>(GetUsualFileModeMask() & 0777));
    std::string script = std::string("umask ") + mask + " && exec \"$0\" \"$1\"";
    std::array<char*, 6> arguments = {
        const_cast<char*>(kShell), const_cast<char*>("-c"), script.data(), opener.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int result =
        opener.empty() ? ENOENT : posix_spawn(&child, kShell, nullptr, nullptr, arguments.data(), environ);
    if (result != 0)
    {
        LogWarning(std::string("The address could not be handed to the system (") + std::strerror(result) +
                   "): " + std::string(address));
        KeepUnopened(std::move(argument));
        return false;
    }
    // Nobody waits for the opener's answer; a thread of its own collects its end. The opener ends with a failure when
    // nothing on the computer handles the address.
    std::thread([child, kept = std::move(argument)]() mutable {
        int status = 0;
        const bool opened = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!opened)
            KeepUnopened(std::move(kept));
    }).detach();
    return true;
}

std::vector<std::string> TakeUnopenedAddresses()
{
    UnopenedAddresses& unopened = GetUnopened();
    const std::lock_guard<std::mutex> lock(unopened.mutex);
    return std::exchange(unopened.addresses, {});
}

std::string DescribeUnopenedAddress(std::string_view address)
{
    // In short lines of their own: the game's dialog breaks only where the text does.
    // The text names no recipient: the device cannot tell whether anyone reads mail sent there, so it does not
    // send the player to write to it some other way.
    if (!StartsWithScheme(address, "mailto"))
        return "No web browser is set up on\nthis computer, so the page\ncould not be opened.";
    return "No mail program is set up on\nthis computer, so the mail\ncould not be written.";
}
