// Addresses that the game hands to the system, which opens them in the browser or the mail program. The address goes
// to the desktop's opener as one argument, with no shell between, and only web and mail addresses go at all. Main
// thread only.
#pragma once

#include <string_view>

// Whether an address is one that OpenURLExternally hands on: http, https or mailto, with something after the colon,
// and no control characters.
bool IsExternallyOpenable(std::string_view address);

// False, with a line in the log, when the address was refused or the opener could not be started. The opener's own
// result is not waited for.
bool OpenURLExternally(std::string_view address);
