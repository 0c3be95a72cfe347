// A file of the user's that cannot be read is kept for whoever looks into it, never overwritten: it goes beside
// itself as PATH.damaged (PATH.damaged2 and on when that is taken), and its owner writes a new one. What lies at the
// path may be anything that a disk or a hand leaves there: a file, a folder, a link to a device, a link that leads
// nowhere, a pipe or a socket. Main thread only.
#pragma once

#include <string>
#include <string_view>

// Whether anything lies at `path`, a link that leads nowhere too.
bool IsAnythingAt(const std::string& path);

// The first of PATH.damaged, PATH.damaged2, ... at which nothing lies.
std::string FindFreeDamagedPath(const std::string& path);

// Moves what lies at `path`, itself and not what a link leads to, to a free damaged name, and logs one warning that
// `what` ("preferences file") was damaged, or what `fault` says of it ("holds 3 GB, more than ..."), and where it is
// kept; or an error when it cannot be moved, then false.
bool SetDamagedFileAside(const std::string& path, std::string_view what, std::string_view fault = "was damaged");
