// Where the device's fonts are: a table from family names to font files, and the folders the files lie in. On the
// desktop the folders are those of the Debian font packages the game depends on; the platform may set others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The path of the file of a family, or empty. Names compare without regard to ASCII case.
std::string FindSystemFontFile(std::string_view family);
void SetSystemFontDirectories(std::vector<std::string> directories);
// The families tried for a character that none of a font's own faces has, in order.
const std::vector<std::string>& GetDefaultFallbackFontNames();
