// Addresses that the game hands to the system, which opens them in the browser or the mail program. The address goes
// to the desktop's opener as one argument, with no shell between, and only web and mail addresses go at all. When the
// opener cannot be started, or ends without having opened the address (nothing on the computer handles it), the
// address is kept for the player to be told. Main thread only, but for the opener's waiter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether an address is one that OpenURLExternally hands on: http, https or mailto, with something after the colon,
// and no control characters.
bool IsExternallyOpenable(std::string_view address);

// False, with a line in the log, when the address was refused or the opener could not be started. The opener's own
// result is not waited for: a thread of its own collects it.
bool OpenURLExternally(std::string_view address);

// The addresses handed on since the last call that nothing opened, oldest first: the opener could not be started or
// reported a failure.
std::vector<std::string> TakeUnopenedAddresses();

// What the player is told of an address that nothing opened: which kind of program is missing and, for a mail, whom
// to write to; in lines short enough for a message dialog.
std::string DescribeUnopenedAddress(std::string_view address);
